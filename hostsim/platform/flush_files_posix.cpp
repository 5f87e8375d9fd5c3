#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "flush_files.h"

namespace tqhost {

namespace {

#ifndef __linux__
bool Flush(const std::string& path, int flags, std::string& error) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  const bool ok = fd >= 0 && fsync(fd) == 0;
  if (!ok) error = "cannot flush " + path + " to disk: " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return ok;
}
#else
// Everything written to the file system holding path, the files' data and every folder's
// entries: one call for a whole run's files instead of one per file.
bool FlushFileSystem(const std::string& folder, std::string& error) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && syncfs(fd) == 0;
  if (!ok) error = "cannot flush the files in " + folder + " to disk: " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return ok;
}
#endif

}  // namespace

bool FlushFiles(const std::vector<std::string>& paths, std::string& error) {
  std::set<std::string> folders;
  for (const std::string& path : paths) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    folders.insert(folder.empty() ? "." : folder);
  }
#ifdef __linux__
  for (const std::string& folder : folders)
    if (!FlushFileSystem(folder, error)) return false;
#else
  for (const std::string& path : paths)
    if (!Flush(path, O_RDONLY, error)) return false;
  for (const std::string& folder : folders)
    if (!Flush(folder, O_RDONLY | O_DIRECTORY, error)) return false;
#endif
  return true;
}

}  // namespace tqhost
