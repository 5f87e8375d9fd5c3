// InfoMessages: the host side of "Info Messages". The module acquires the service (use code 1)
// before a message and releases it (use code 2) after; each message of a first and an
// optional second line (null or empty = none) is printed to the chosen stream, one line each
// after a "Thunderquill: " prefix, and recorded with whether the service was held.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tqhost {

enum class MessageKind { Info, Error, Warning };

struct InfoMessage {
  MessageKind kind = MessageKind::Info;
  std::string line1;
  std::string line2;
  bool secondLineGiven = false;  // false when the module passed null
  bool whileAcquired = false;
};

class InfoMessages {
 public:
  // Where messages are printed; null prints nothing. Defaults to stderr.
  void setOutput(std::FILE* out) { out_ = out; }

  void acquire() {
    ++acquires_;
    ++held_;
  }
  void release();
  void show(MessageKind kind, const char* line1, const char* line2);

  const std::vector<InfoMessage>& messages() const { return messages_; }
  int acquires() const { return acquires_; }
  int releases() const { return releases_; }
  // Releases without a matching acquire.
  int unmatchedReleases() const { return unmatched_; }

 private:
  std::FILE* out_ = stderr;
  std::vector<InfoMessage> messages_;
  int acquires_ = 0;
  int releases_ = 0;
  int held_ = 0;
  int unmatched_ = 0;
};

}  // namespace tqhost
