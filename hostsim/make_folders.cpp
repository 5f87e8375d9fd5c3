/*
 * Makes a folder and its missing parents by testing each longer prefix of the path in turn: "a",
 * "a/b", then "a/b/c".
 */
#include "make_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tqhost {

bool MakeFolders(const std::string& folder, std::string& error) {
  std::size_t at = 0;
  while (at <= folder.size()) {
    std::size_t slash = folder.find('/', at);
    if (slash == std::string::npos) slash = folder.size();
    const std::string partial = folder.substr(0, slash);
    at = slash + 1;
    // A leading slash gives an empty prefix; so does an empty path, which therefore succeeds.
    if (partial.empty()) continue;
    struct stat info {};
    if (stat(partial.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      error = "cannot make the folder " + folder + ": " + partial + " is not a folder";
      return false;
    }
    // EEXIST is accepted because another process may make the folder between stat and mkdir.
    if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace tqhost
