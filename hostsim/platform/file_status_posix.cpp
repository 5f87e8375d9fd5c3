/*
 * Reads a regular file's identity, write time and size through stat, and the clock to compare that
 * time with, both times in nanoseconds.
 */
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstring>

#include "file_status.h"

namespace tqhost {

std::optional<FileStatus> StatusOfFile(const std::string& path, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return std::nullopt;
  }
  FileStatus s;
  s.volume = std::uint64_t(info.st_dev);
  s.index = std::uint64_t(info.st_ino);
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  s.written = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  s.size = std::uint64_t(info.st_size);
  return s;
}

std::int64_t FileClockNow() {
  // Linux stamps files from its coarse clock, which may lag the fine one by a tick.
  timespec now{};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
  // The fine clock may run ahead of the stamps, so a second is taken off to keep the result from
  // passing them.
  now.tv_sec -= 1;
#endif
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace tqhost
