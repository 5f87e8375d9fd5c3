/*
 * Pushes each named file's data out of the system's cache to disk, in order, stopping at the first
 * failure.
 */
#include <windows.h>

#include "flush_files.h"
#include "system_error_text.h"

namespace tqhost {

bool FlushFiles(const std::vector<std::string>& paths, std::string& error) {
  // Windows keeps a folder's entries itself: only the files' data is flushed.
  for (const std::string& path : paths) {
    // FlushFileBuffers needs a handle with write access. OPEN_EXISTING makes a missing file an
    // error instead of creating an empty one.
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (!ok) error = "cannot flush " + path + " to disk: " + LastErrorText();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!ok) return false;
  }
  return true;
}

}  // namespace tqhost
