/*
 * Turns a warning into its one line of text, leaving out a line number of 0, and tells real
 * warnings from mere notes.
 */
#include "host_warning.h"

namespace tqhost {

std::string FormatHostWarning(const HostWarning& warning) {
  std::string out = warning.file;
  if (warning.line > 0) out += ":" + std::to_string(warning.line);
  out += warning.note ? ": note: " : ": warning: ";
  return out + warning.message;
}

bool HasWarnings(const HostWarnings& warnings) {
  for (const HostWarning& w : warnings)
    if (!w.note) return true;
  return false;
}

}  // namespace tqhost
