#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "file_status.h"
#include "system_error_text.h"

namespace tqhost {

namespace {

std::int64_t Ticks(const FILETIME& t) {
  return std::int64_t((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

HANDLE Open(const std::string& path, DWORD access) {
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

std::optional<FileStatus> StatusOfFile(const std::string& path, std::string& why) {
  const HANDLE h = Open(path, FILE_READ_ATTRIBUTES);
  if (h == INVALID_HANDLE_VALUE) {
    why = LastErrorText();
    return std::nullopt;
  }
  std::optional<FileStatus> status = StatusOfHandle(h, why);
  CloseHandle(h);
  return status;
}

std::optional<FileStatus> ReadFileWithStatus(const std::string& path, std::string& bytes,
                                             std::size_t maxBytes, std::string& why) {
  const HANDLE h = Open(path, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) {
    why = LastErrorText();
    return std::nullopt;
  }
  std::optional<FileStatus> status = StatusOfHandle(h, why);
  if (status && status->size > maxBytes) {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    status.reset();
  }
  std::string data;
  // One byte more than the status gave, so a file that grew since is told.
  data.resize(status ? std::size_t(status->size) + 1 : 0);
  std::size_t got = 0;
  while (status) {
    const std::size_t room = data.size() - got;
    DWORD n = 0;
    if (!ReadFile(h, data.data() + got, DWORD(room > (1u << 30) ? (1u << 30) : room), &n,
                  nullptr)) {
      why = LastErrorText();
      status.reset();
      break;
    }
    got += n;
    if (got > maxBytes) {
      why = "larger than " + std::to_string(maxBytes) + " bytes";
      status.reset();
      break;
    }
    if (n == 0 || got == status->size) break;
    if (got == data.size()) data.resize(std::min(data.size() * 2, maxBytes + 1));
  }
  CloseHandle(h);
  if (!status) return std::nullopt;
  data.resize(got);
  status->size = got;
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
