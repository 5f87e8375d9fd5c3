/*
 * Reads the process's current directory, makes paths absolute against it, and enters a folder for
 * the lifetime of a scope object.
 */
#include "working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tqhost {

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  // ERANGE means the buffer is too small, so it doubles from 4096 bytes; other errors, or a buffer
  // already above 1 MiB, give an empty string.
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  const std::string here = CurrentDirectory();
  return here.empty() ? path : here + "/" + path;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) {
  if (folder.empty()) return;
  previous_ = CurrentDirectory();
  if (previous_.empty()) {
    ok_ = false;
    error_ = "cannot tell the current directory";
    return;
  }
  if (chdir(folder.c_str()) != 0) {
    ok_ = false;
    error_ = "cannot enter " + folder + ": " + std::strerror(errno);
    return;
  }
  entered_ = true;
}

// Goes back only if the constructor changed the directory.
ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  if (entered_ && chdir(previous_.c_str()) != 0) {
    // The folder we came from is gone; every path the host still uses is absolute.
  }
}

}  // namespace tqhost
