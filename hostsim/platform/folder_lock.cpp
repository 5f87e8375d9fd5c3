#include "folder_lock.h"

namespace tqhost {

std::string LockFileHolder(std::string_view bytes) {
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
