/*
 * Opens the file once and takes its status and its bytes from that one descriptor, so a rename
 * over the path in between cannot pair one file's status with another's bytes. The data is
 * gathered in a local string and swapped into the caller's at the very end, which is how a failure
 * leaves the caller's bytes alone. FileClockNow counts nanoseconds, the unit of the written field.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bounded_read.h"
#include "file_status.h"

namespace tqhost {

namespace {

std::optional<FileStatus> StatusOf(const struct stat& info, std::string& why) {
  if (!S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return std::nullopt;
  }
  FileStatus s;
  s.volume = std::uint64_t(info.st_dev);
  s.index = std::uint64_t(info.st_ino);
  // Seconds and nanoseconds become one count: 5 s and 7 ns give 5000000007.
  s.written = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  s.size = std::uint64_t(info.st_size);
  return s;
}

}  // namespace

std::optional<FileStatus> ReadFileWithStatus(const std::string& path, std::string& bytes,
                                             std::size_t maxBytes, std::string& why) {
  // Not blocking, so a pipe standing at the name is refused below instead of waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::optional<FileStatus> status;
  if (fstat(fd, &info) != 0)
    why = std::strerror(errno);
  else
    status = StatusOf(info, why);
  std::string data;
  if (status) {
    const tq::BoundedRead end =
        tq::ReadBounded(status->size, maxBytes, data, [fd](char* into, std::size_t room) {
          // A signal can interrupt read() before any byte arrives; that is tried again, not
          // reported as a failure.
          ssize_t n = 0;
          do n = read(fd, into, room);
          while (n < 0 && errno == EINTR);
          return static_cast<long long>(n);
        });
    if (end != tq::BoundedRead::Whole) {
      // errno is taken here, before close() can overwrite it.
      why = end == tq::BoundedRead::TooLarge ? tq::TooLargeText(maxBytes) : std::strerror(errno);
      status.reset();
    }
  }
  close(fd);
  if (!status) return std::nullopt;
  // The file may have grown or shrunk since fstat(), so the size is the count of bytes really
  // read.
  status->size = data.size();
  bytes.swap(data);
  return status;
}

std::int64_t FileClockNow() {
  // Linux stamps files from its coarse clock, which may lag the fine one by a tick.
  timespec now{};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
  // Without the coarse clock a whole second is taken off, so 100.4 s is reported as 99.4 s and a
  // lagging file stamp does not look older than this reading.
  now.tv_sec -= 1;
#endif
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace tqhost
