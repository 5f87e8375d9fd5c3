/*
 * Reads status and content through one Win32 handle, closes it on both outcomes, and hands the
 * bytes over by a swap once everything has succeeded. File times and the current time both pass
 * through Ticks, so they share one unit of 100 ns and can be compared directly.
 */
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "bounded_read.h"
#include "file_status.h"
#include "system_error_text.h"

namespace tqhost {

namespace {

std::int64_t Ticks(const FILETIME& t) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  return std::int64_t((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

std::optional<FileStatus> StatusOfHandle(HANDLE h, std::string& why) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) {
    why = LastErrorText();
    return std::nullopt;
  }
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

}  // namespace

std::optional<FileStatus> ReadFileWithStatus(const std::string& path, std::string& bytes,
                                             std::size_t maxBytes, std::string& why) {
  // Sharing reads, writes and deletes lets other programs go on writing, renaming or deleting the
  // file while it is read here; a narrower mode would also make the open fail when a writer
  // already has it open.
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = LastErrorText();
    return std::nullopt;
  }
  std::optional<FileStatus> status = StatusOfHandle(h, why);
  std::string data;
  if (status) {
    const tq::BoundedRead end =
        tq::ReadBounded(status->size, maxBytes, data, [h](char* into, std::size_t room) {
          DWORD n = 0;
          // ReadFile takes a 32-bit count, so a request is capped at 1 GiB. Uncapped, a room of
          // exactly 4 GiB would turn into 0 and the read would look like the end of the file.
          if (!ReadFile(h, into, DWORD(room > (1u << 30) ? (1u << 30) : room), &n, nullptr))
            return -1LL;
          return static_cast<long long>(n);
        });
    if (end != tq::BoundedRead::Whole) {
      // The error text is fetched before CloseHandle, which could change the last error.
      why = end == tq::BoundedRead::TooLarge ? tq::TooLargeText(maxBytes) : LastErrorText();
      status.reset();
    }
  }
  CloseHandle(h);
  if (!status) return std::nullopt;
  // Replaces the size seen at opening with the bytes read, in case the file changed length in
  // between.
  status->size = data.size();
  bytes.swap(data);
  return status;
}

std::int64_t FileClockNow() {
  // The clock NTFS stamps writes with.
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Ticks(now);
}

}  // namespace tqhost
