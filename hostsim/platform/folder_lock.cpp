/*
 * Holds the part of the lock that is the same on every platform: the wait for a whole folder, and
 * the parsing and wording shared by the code that touches lock files. To get a whole folder, a run
 * takes the lock, looks for live claims, and lets go again between tries so that others can pass
 * through the lock meanwhile.
 */
#include "folder_lock.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "folder_claim.h"

namespace tqhost {

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        giveUp - std::chrono::steady_clock::now());
    // Both waits share one deadline: with a patience of 2000 ms and 1500 ms gone, take() gets 500.
    // A negative remainder becomes 0.
    take(folder, kFolderLockName, "", std::max(left, std::chrono::milliseconds(0)));
    if (state_ != State::Held) return;
    // Runs that share the folder hold claims on it, made through this lock: the whole folder
    // is ours once none stands.
    std::vector<std::string> ended;
    const std::optional<LiveClaim> claim = FirstLiveClaim(folder, ended);
    for (const std::string& line : ended) note_ += (note_.empty() ? "" : "; ") + line;
    if (!claim) return;
    // letGo() resets state_, so InUse must be set after it, not before.
    letGo();
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::InUse;
      message_ = folder + " is in use by another thunderquill run (pid " + claim->pid + ", " +
                 claim->summary + ")";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FolderLock::FolderLock(const std::string& folder, const std::string& name, const std::string& text,
                       std::chrono::milliseconds patience) {
  take(folder, name, text, patience);
}

FolderLock::~FolderLock() {
  letGo();
}

std::string LockFileHolder(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\n'));
  // Ten digits are enough for the largest 32-bit id, 4294967295. "41\nwriting" gives "41", while
  // "-1" or an empty first line gives an empty string.
  if (bytes.empty() || bytes.size() > 10) return {};
  for (const char c : bytes)
    if (c < '0' || c > '9') return {};
  return std::string(bytes);
}

std::string ForeignLockText(const std::string& path, const std::string& what) {
  return "cannot lock the folder: " + path + " is " + what +
         ", not a thunderquill lock file; it is left as it is (remove it if it is not needed)";
}

std::string StaleLockText(const std::string& path, const std::string& pid) {
  return path + " was left by thunderquill run pid " + pid + ", which has ended; taken over";
}

}  // namespace tqhost
