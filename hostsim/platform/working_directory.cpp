#include "working_directory.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "make_folders.h"

namespace tqhost {

bool FolderWritable(const std::string& folder, std::string& why) {
  std::random_device random;
  const std::string name = folder + "/thunderquill-" + std::to_string(random()) + ".probe";
  // Made new, never through a link or over a file someone left at the name.
#ifdef _WIN32
  const int fd = ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IWRITE);
#else
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
#endif
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
#ifdef _WIN32
  ::_close(fd);
#else
  ::close(fd);
#endif
  std::remove(name.c_str());
  return true;
}

bool CurrentDirectoryWritable(std::string& why) {
  return FolderWritable(".", why);
}

std::string CurrentDirectory() {
  std::error_code failed;
  const std::filesystem::path here = std::filesystem::current_path(failed);
  return failed ? "" : here.string();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  // On Windows "/x" is relative too, to the current drive; absolute() knows the platform's
  // rules.
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(path, failed);
  return failed ? path : full.string();
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) {
  if (folder.empty()) return;
  previous_ = CurrentDirectory();
  if (previous_.empty()) {
    ok_ = false;
    error_ = "cannot tell the current directory";
    return;
  }
  if (!MakeFolders(folder, error_)) {
    ok_ = false;
    return;
  }
  std::error_code failed;
  std::filesystem::current_path(folder, failed);
  if (failed) {
    ok_ = false;
    error_ = "cannot enter " + folder + ": " + failed.message();
    return;
  }
  entered_ = true;
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  // When the folder we came from is gone, staying is fine: every path the host still uses is
  // absolute.
  std::error_code ignored;
  if (entered_) std::filesystem::current_path(previous_, ignored);
}

}  // namespace tqhost
