// The host's current directory, where a module reads and writes "default.tqo" and other
// files it names relatively. ScopedWorkingDirectory enters a folder for its lifetime and
// returns to the previous one after; AbsolutePath pins a user's path before that happens.
#pragma once

#include <string>

namespace tqhost {

class ScopedWorkingDirectory {
 public:
  // An empty folder stays where the process is; a missing one is made first, as every
  // command makes the folders it writes into. Check ok(); on failure error says why.
  explicit ScopedWorkingDirectory(const std::string& folder);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::string previous_;
  bool entered_ = false;
  bool ok_ = true;
  std::string error_;
};

// Whether a file can be made in folder (one is made and removed); false with the system's
// reason.
bool FolderWritable(const std::string& folder, std::string& why);
bool CurrentDirectoryWritable(std::string& why);

// The current directory, or "" when it cannot be found.
std::string CurrentDirectory();
// path made absolute against the current directory; an absolute or empty path as it is.
std::string AbsolutePath(const std::string& path);

}  // namespace tqhost
