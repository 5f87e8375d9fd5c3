// FolderLock: keeps two thunderquill runs out of one folder. The lock is the file
// kFolderLockName in the folder, holding the run's process id, held locked for the run and
// removed when the run lets go. A run that finds the folder locked tries again for a short
// while, then gives up with "FOLDER is in use by another thunderquill run (pid N)" (InUse).
//
// Nothing that stands at the name is ever opened for writing, followed or truncated. A lock
// file only ever appears there whole and already locked: POSIX writes it under a fresh
// exclusive name and link()s it to the lock name (which fails if anything is there); Win32
// creates it with CREATE_NEW on the name itself, never through a link. A link, a folder or a
// file that does not hold a process id at the name is refused (Foreign), named with why.
// A lock file whose run has ended (the system let go of its lock with the process) is taken
// over, with note() saying so. The takeover is atomic because only the one run that holds the
// stale file's own lock may replace it, and only after checking that the file still stands at
// the name: POSIX renames its fresh lock over it, Win32 deletes it while holding it open
// unshared and then creates anew exclusively. Two runs finding one stale lock at once thus
// end with one holder; the other waits as for any held lock.
//
// A folder where no lock file can be made (read-only, for one) cannot be written by another
// run either: locking it reports Unavailable with the system's reason.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tqhost {

inline constexpr const char* kFolderLockName = ".thunderquill.lock";

class FolderLock {
 public:
  enum class State { Held, InUse, Foreign, Unavailable };

  FolderLock(const std::string& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held (InUse, Foreign, Unavailable).
  const std::string& message() const { return message_; }
  // When Held after taking over the lock of a run that ended: which run; else empty.
  const std::string& note() const { return note_; }
  // When the lock file was written (file-time ticks, see file_status.h); only when Held.
  std::int64_t stamp() const { return stamp_; }

 private:
  State state_ = State::Unavailable;
  std::string message_;
  std::string note_;
  std::string path_;
  std::int64_t stamp_ = 0;
  std::intptr_t handle_ = -1;
};

// The process id a lock file's bytes hold (1 to 10 digits), or empty when they are not a
// lock file's.
std::string LockFileHolder(std::string_view bytes);
// The words of a refusal and of a takeover, the same on every platform.
std::string ForeignLockText(const std::string& path, const std::string& what);
std::string StaleLockText(const std::string& path, const std::string& pid);

}  // namespace tqhost
