#include "working_directory.h"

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
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  std::fclose(f);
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
