/*
 * Tracks how often the message service is held, and prints and records each message.
 */
#include "info_messages.h"

namespace tqhost {

void InfoMessages::release() {
  ++releases_;
  if (held_ > 0)
    --held_;
  else
    ++unmatched_;
}

void InfoMessages::show(MessageKind kind, const char* line1, const char* line2) {
  InfoMessage m;
  m.kind = kind;
  // Null becomes an empty string, so secondLineGiven is what tells a null second line from an
  // empty one.
  m.line1 = line1 ? line1 : "";
  m.line2 = line2 ? line2 : "";
  m.secondLineGiven = line2 != nullptr;
  m.whileAcquired = held_ > 0;
  if (out_) {
    std::fprintf(out_, "Thunderquill: %s\n", m.line1.c_str());
    if (!m.line2.empty()) std::fprintf(out_, "Thunderquill: %s\n", m.line2.c_str());
    std::fflush(out_);
  }
  messages_.push_back(std::move(m));
}

}  // namespace tqhost
