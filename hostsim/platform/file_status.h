// FileStatus: what the host needs to tell whether a file was written since it last looked:
// which file it is (a file renamed into place is a new one), when it was last written and its
// size. Times are the file system's own ticks, comparable only with each other and with
// FileClockNow().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tqhost {

struct FileStatus {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::int64_t written = 0;  // last write, in the platform's file-time ticks
  std::uint64_t size = 0;
  bool sameFileAs(const FileStatus& o) const {
    return volume == o.volume && index == o.index && written == o.written && size == o.size;
  }
};

// The whole file at path and the status of that same file, both through one handle, so the
// bytes are always those of the file the status describes. None, with the system's reason in
// why, when it cannot be read, is not a regular file or holds more than maxBytes bytes
// ("larger than N bytes"); bytes is then left as it was.
std::optional<FileStatus> ReadFileWithStatus(const std::string& path, std::string& bytes,
                                             std::size_t maxBytes, std::string& why);

// The clock the file system stamps writes with, read now: a file written after this call
// never has an earlier time.
std::int64_t FileClockNow();

}  // namespace tqhost
