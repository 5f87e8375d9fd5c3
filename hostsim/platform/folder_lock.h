// FolderLock: keeps two thunderquill runs out of one folder. The lock is the file
// kFolderLockName in the folder, holding the run's process id, held locked for the run and
// removed when the run lets go. A run that finds the folder locked, or claimed in part by
// runs that share it (folder_claim.h), tries again for a short while, then gives up with
// "FOLDER is in use by another thunderquill run (pid N)" (InUse).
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
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tqhost {

inline constexpr const char* kFolderLockName = ".thunderquill.lock";

class FolderLock {
 public:
  enum class State { Held, InUse, Foreign, Unavailable };

  FolderLock(const std::string& folder, std::chrono::milliseconds patience);
  // The lock file `name` in folder alone, whatever claims stand: the folder's lock taken as
  // the gate through which claims are made, or a claim itself. The file holds the process id
  // and, when text is not empty, '\n' and text.
  FolderLock(const std::string& folder, const std::string& name, const std::string& text,
             std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held (InUse, Foreign, Unavailable).
  const std::string& message() const { return message_; }
  // When Held after taking over the lock or claims of runs that ended: which runs; else empty.
  const std::string& note() const { return note_; }
  // When the lock file was written (file-time ticks, see file_status.h); only when Held.
  std::int64_t stamp() const { return stamp_; }

 private:
  void take(const std::string& folder, const std::string& name, const std::string& text,
            std::chrono::milliseconds patience);
  void letGo();

  State state_ = State::Unavailable;
  std::string message_;
  std::string note_;
  std::string path_;
  std::int64_t stamp_ = 0;
  std::intptr_t handle_ = -1;
};

// The process id a lock file's bytes hold (1 to 10 digits, up to the end or a '\n'), or empty
// when they are not a lock file's.
std::string LockFileHolder(std::string_view bytes);

// What stands at a lock file's path: Held by a run that still runs (bytes: its first `limit`
// bytes), Ended (its run has ended: removed now, which only a holder of the folder's own lock
// may do), Gone, or Foreign (why: what stands there instead). Never followed or written.
enum class LockStanding { Held, Ended, Gone, Foreign };
LockStanding ExamineLockFile(const std::string& path, std::size_t limit, std::string& bytes,
                             std::string& why);
// The words of a refusal and of a takeover, the same on every platform.
std::string ForeignLockText(const std::string& path, const std::string& what);
std::string StaleLockText(const std::string& path, const std::string& pid);

}  // namespace tqhost
