// FolderLock: keeps two thunderquill runs out of one folder. The lock is the file
// kFolderLockName in the folder, held locked (advisory) for the run and holding the run's
// process id; it is removed when the run lets go. A run that finds the folder locked tries
// again for a short while, then gives up with "FOLDER is in use by another thunderquill run
// (pid N)". A folder where no lock file can be made (read-only, for one) cannot be written by
// another run either: locking it reports Unavailable with the system's reason.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tqhost {

inline constexpr const char* kFolderLockName = ".thunderquill.lock";

class FolderLock {
 public:
  enum class State { Held, InUse, Unavailable };

  FolderLock(const std::string& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held (InUse, Unavailable).
  const std::string& message() const { return message_; }
  // When the lock file was written (file-time ticks, see file_status.h); only when Held.
  std::int64_t stamp() const { return stamp_; }

 private:
  State state_ = State::Unavailable;
  std::string message_;
  std::string path_;
  std::int64_t stamp_ = 0;
  std::intptr_t handle_ = -1;
};

}  // namespace tqhost
