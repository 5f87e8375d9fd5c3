/*
 * Flushes each listed file with fsync, then each folder holding one, stopping at the first
 * failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "flush_files.h"

namespace tqhost {

namespace {

bool Flush(const std::string& path, int flags, std::string& error) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  const bool ok = fd >= 0 && fsync(fd) == 0;
  // errno is read before close, which could change it.
  if (!ok) error = "cannot flush " + path + " to disk: " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return ok;
}

}  // namespace

bool FlushFiles(const std::vector<std::string>& paths, std::string& error) {
  // A file's fsync need not save its folder entry, so folders are flushed too; the set does each
  // once, "out" for both "out/a" and "out/b".
  std::set<std::string> folders;
  for (const std::string& path : paths) {
    if (!Flush(path, O_RDONLY, error)) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    folders.insert(folder.empty() ? "." : folder);
  }
  for (const std::string& folder : folders)
    if (!Flush(folder, O_RDONLY | O_DIRECTORY, error)) return false;
  return true;
}

}  // namespace tqhost
