/*
 * Reads a file's identity, last write time and size through a handle opened just for that, and the
 * system clock in the same file-time ticks.
 */
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "file_status.h"
#include "system_error_text.h"

namespace tqhost {

namespace {

std::int64_t Ticks(const FILETIME& t) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 0 give 4294967296.
  return std::int64_t((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

std::optional<FileStatus> StatusOfFile(const std::string& path, std::string& why) {
  // Only attributes are asked for and all sharing is allowed, so a file others have open for
  // writing can still be queried.
  const HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = LastErrorText();
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  // The reason is fetched before CloseHandle, which could replace the last error.
  if (!ok) why = LastErrorText();
  CloseHandle(h);
  if (!ok) return std::nullopt;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    why = std::strerror(EISDIR);
    return std::nullopt;
  }
  FileStatus s;
  s.volume = info.dwVolumeSerialNumber;
  s.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  s.written = Ticks(info.ftLastWriteTime);
  s.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return s;
}

std::int64_t FileClockNow() {
  // The clock NTFS stamps writes with.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Ticks(now);
}

}  // namespace tqhost
