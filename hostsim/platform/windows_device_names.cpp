#include "windows_device_names.h"

#include <string>

namespace tqhost {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsDevice(std::string_view part) {
  // The device is named by what comes before the first dot, blanks at its end dropped.
  part = part.substr(0, part.find('.'));
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  std::string name;
  for (const char c : part) name += Lower(c);
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"})
    if (name == device) return true;
  return name.size() == 4 && (name.compare(0, 3, "com") == 0 || name.compare(0, 3, "lpt") == 0) &&
         name[3] >= '0' && name[3] <= '9';
}

}  // namespace

bool NamesWindowsDevice(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    if (IsDevice(path.substr(start, i - start))) return true;
    start = i + 1;
  }
  return false;
}

}  // namespace tqhost
