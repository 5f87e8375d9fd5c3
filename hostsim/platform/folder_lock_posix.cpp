#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "file_io.h"
#include "folder_lock.h"

namespace tqhost {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// Whether the file open as fd still stands at path.
bool StandsAt(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// A complete lock file of this run, locked, under a temporary name beside path (so that a sweep
// removes it if the run is killed before it is put in place); -1 with errno when none can be
// made.
int MakeFreshLock(const std::string& path, const std::string& text, std::string& fresh) {
  const std::string bytes = std::to_string(getpid()) + (text.empty() ? "" : "\n" + text);
  fresh = tq::TemporaryNameBeside(path);
  const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, bytes)) {
    const int error = errno ? errno : EIO;
    close(fd);
    unlink(fresh.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

// What stands at path, opened to be looked at and locked but never written: the holder's
// process id, or why it is not a lock file (empty holder). -1 with errno when it cannot be
// opened at all.
int OpenStanding(const std::string& path, std::string& holder, std::string& foreign) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) foreign = "a symbolic link";
    return -1;
  }
  struct stat info {};
  char text[16] = {};
  ssize_t n = 0;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    foreign = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
  else if ((n = pread(fd, text, sizeof text, 0)) < 0)
    foreign = "unreadable (" + Reason(errno) + ")";
  else if ((holder = LockFileHolder(std::string_view(text, std::size_t(n)))).empty())
    foreign = "a file that does not hold a process id";
  return fd;
}

// The first bytes of the file open as fd, as many as it had when looked at but at most limit;
// false when they cannot be read.
bool ReadUpTo(int fd, const struct stat& info, std::size_t limit, std::string& bytes) {
  bytes.assign(std::min(limit, std::size_t(std::max<off_t>(info.st_size, 0))), '\0');
  std::size_t done = 0;
  for (ssize_t n = 1; n > 0 && done < bytes.size(); done += std::size_t(n))
    if ((n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done))) < 0) return false;
  bytes.resize(done);
  return true;
}

}  // namespace

LockStanding ExamineLockFile(const std::string& path, std::size_t limit, std::string& bytes,
                             std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return LockStanding::Gone;
  if (fd < 0) {
    why = errno == ELOOP ? "a symbolic link" : "unreadable (" + Reason(errno) + ")";
    return LockStanding::Foreign;
  }
  struct stat info {};
  LockStanding standing = LockStanding::Held;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
    standing = LockStanding::Foreign;
  } else if (!ReadUpTo(fd, info, limit, bytes)) {
    why = "unreadable (" + Reason(errno) + ")";
    standing = LockStanding::Foreign;
  } else if (LockFileHolder(bytes).empty()) {
    why = "a file that does not hold a process id";
    standing = LockStanding::Foreign;
  } else if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Its run has ended; removed only while it still stands at the name.
    standing =
        StandsAt(fd, path) && unlink(path.c_str()) == 0 ? LockStanding::Ended : LockStanding::Gone;
  }
  close(fd);
  return standing;
}

void FolderLock::take(const std::string& folder, const std::string& name, const std::string& text,
                      std::chrono::milliseconds patience) {
  path_ = folder + "/" + name;
  message_.clear();
  std::string freshName;
  const int fresh = MakeFreshLock(path_, text, freshName);
  if (fresh < 0) {
    message_ = "cannot lock " + folder + ": " + Reason(errno);
    return;
  }
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (link(freshName.c_str(), path_.c_str()) == 0) break;
    if (errno != EEXIST) {
      message_ = "cannot lock " + folder + ": " + Reason(errno);
      break;
    }
    std::string holder, foreign;
    const int standing = OpenStanding(path_, holder, foreign);
    if (standing < 0 && errno == ENOENT) continue;  // its run let go meanwhile
    if (!foreign.empty() || standing < 0) {
      state_ = State::Foreign;
      message_ =
          ForeignLockText(path_, foreign.empty() ? "unreadable (" + Reason(errno) + ")" : foreign);
      if (standing >= 0) close(standing);
      break;
    }
    // The system lets go of a run's lock when the run ends, however it ends: a lock file we
    // can lock is one whose run has ended. Only its new holder may replace it.
    if (flock(standing, LOCK_EX | LOCK_NB) == 0) {
      const bool replaced =
          StandsAt(standing, path_) && rename(freshName.c_str(), path_.c_str()) == 0;
      close(standing);
      if (replaced) {
        note_ = StaleLockText(path_, holder);
        freshName.clear();
        break;
      }
      continue;
    }
    close(standing);
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::InUse;
      message_ = folder + " is in use by another thunderquill run (pid " + holder + ")";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!freshName.empty()) unlink(freshName.c_str());
  struct stat held {};
  if (message_.empty() && fstat(fresh, &held) == 0) {
    handle_ = fresh;
    stamp_ = std::int64_t(held.st_mtim.tv_sec) * 1000000000 + held.st_mtim.tv_nsec;
    state_ = State::Held;
    return;
  }
  if (message_.empty()) message_ = "cannot lock " + folder + ": " + Reason(errno);
  close(fresh);
}

void FolderLock::letGo() {
  if (state_ != State::Held) return;
  // Removed while still locked, so a waiting run that opened it starts again; only if it is
  // still ours.
  if (StandsAt(int(handle_), path_)) unlink(path_.c_str());
  close(int(handle_));
  state_ = State::Unavailable;
  handle_ = -1;
}

}  // namespace tqhost
