// FileRequestQueue: the host's "File Request" service answered from a queue, for fake hosts
// in tests and for the replacement host. Answers are taken in order, one per request; a
// request with no answer queued is cancelled. Every request is recorded with its title and
// what it was handed. Function() gives a plain function for a host's service table that
// serves the queue installed with Install (one at a time; null uninstalls).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "lw_layout.h"

namespace tq::ui {

struct FileRequestRecord {
  std::string title;
  std::string filter;     // the name buffer as handed over, such as "*.tgt"
  std::string directory;  // the path buffer as handed over
  bool chosen = false;
  std::string fullName;  // the answer when chosen
};

class FileRequestQueue {
 public:
  // A chosen file: fullName is returned, the path buffer comes back holding its folder
  // ("." when it names none) and the name buffer its last component.
  void queueFile(std::string fullName) { answers_.emplace_back(std::move(fullName)); }
  void queueCancel() { answers_.emplace_back(std::nullopt); }
  // True when a request arrived with no answer queued.
  bool missedAnswer() const { return missed_; }

  // Serves one request as the host's service does; buffers hold bufLen bytes. A chosen
  // name that does not fit the buffers is refused (0), as the platform's dialog would.
  std::int32_t serve(const char* title, char* name, char* path, char* fullName,
                     std::int32_t bufLen);

  const std::vector<FileRequestRecord>& records() const { return records_; }

  static void Install(FileRequestQueue* queue);
  static LWFileRequestFunc* Function();

 private:
  std::deque<std::optional<std::string>> answers_;
  std::vector<FileRequestRecord> records_;
  bool missed_ = false;
};

}  // namespace tq::ui
