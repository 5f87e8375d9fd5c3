#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  s.written = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  s.size = std::uint64_t(info.st_size);
  return s;
}

}  // namespace

std::optional<FileStatus> StatusOfFile(const std::string& path, std::string& why) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return StatusOf(info, why);
}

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
  if (status && status->size > maxBytes) {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    status.reset();
  }
  std::string data;
  // One byte more than the status gave, so a file as long as it said ends in the first read
  // and one that grew since is told; never more than one byte past the bound.
  const std::size_t want = status ? std::size_t(status->size) + 1 : 0;
  data.resize(want);
  std::size_t got = 0;
  while (status) {
    const ssize_t n = read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      status.reset();
      break;
    }
    got += std::size_t(n);
    if (got > maxBytes) {
      why = "larger than " + std::to_string(maxBytes) + " bytes";
      status.reset();
      break;
    }
    // A short read of a regular file as long as its status said is its end.
    if (n == 0 || got == status->size) break;
    if (got == data.size()) data.resize(std::min(data.size() * 2, maxBytes + 1));
  }
  close(fd);
  if (!status) return std::nullopt;
  data.resize(got);
  status->size = got;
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
  now.tv_sec -= 1;
#endif
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace tqhost
