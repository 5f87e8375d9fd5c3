// HostWarning: one thing the replacement host tells the user about its input without
// refusing it: an input it ignores, changes or cannot honour, or what the module will make of
// it. Formatted "FILE:LINE: warning: MESSAGE" ("FILE: ..." without a line); a note is a
// remark on something the module does by design and counts as no fault.
#pragma once

#include <string>
#include <vector>

namespace tqhost {

struct HostWarning {
  std::string file;
  int line = 0;         // 0: the whole file, or no file line at all
  std::string message;  // one short line
  bool note = false;
  std::string detail = {};  // the longer explanation, for --verbose; "" when there is none
};

using HostWarnings = std::vector<HostWarning>;

std::string FormatHostWarning(const HostWarning& warning);

// True when any of them is a warning rather than a note.
bool HasWarnings(const HostWarnings& warnings);

}  // namespace tqhost
