/*
 * Takes an exclusive flock on the folder's lock file and keeps the descriptor open until
 * destruction, since closing it gives the lock up. The constructor repeats open, lock and identity
 * check until it holds the lock, meets an error or runs out of patience. The destructor acts only
 * on a lock that was really taken.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "folder_lock.h"

namespace tqhost {

namespace {

std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  // A failed read gives -1 and an empty file 0, as between the holder's truncate and its write;
  // both end as "unknown".
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid.empty() ? "unknown" : pid;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  path_ = folder + "/" + kFolderLockName;
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      message_ = "cannot lock " + folder + ": " + std::strerror(errno);
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before us may have removed the file after we opened it: only the file
      // still standing at the name counts.
      struct stat held {
      }, named{};
      if (fstat(fd, &held) == 0 && stat(path_.c_str(), &named) == 0 &&
          held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
        const std::string pid = std::to_string(getpid());
        // Truncating first keeps the tail of a longer old id away: 123 written over 98765 would
        // read 12365. The second fstat picks up the time of this write.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size()) ||
            fstat(fd, &held) != 0) {
          message_ = "cannot lock " + folder + ": " + std::strerror(errno);
          unlink(path_.c_str());
          close(fd);
          return;
        }
        handle_ = fd;
        // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
        stamp_ = std::int64_t(held.st_mtim.tv_sec) * 1000000000 + held.st_mtim.tv_nsec;
        state_ = State::Held;
        return;
      }
      close(fd);
      continue;
    }
    const int error = errno;
    if (error != EWOULDBLOCK) {
      message_ = "cannot lock " + folder + ": " + std::strerror(error);
      close(fd);
      return;
    }
    const std::string holder = HolderOf(fd);
    close(fd);
    // Tested only after a failed try, so a patience of zero still gets one attempt.
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::InUse;
      message_ = folder + " is in use by another thunderquill run (pid " + holder + ")";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FolderLock::~FolderLock() {
  if (state_ != State::Held) return;
  // Removed while still locked, so a waiting run that opened the old file starts again.
  unlink(path_.c_str());
  close(int(handle_));
}

}  // namespace tqhost
