#include "ended_temporaries.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file_io.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tqhost {

namespace {

#ifdef _WIN32
bool ProcessEnded(unsigned pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(pid));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

bool RemoveUnheld(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular &&
         DeleteFileA(path.c_str()) != 0;
}
#else
bool ProcessEnded(unsigned pid) {
  return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Opened without following a link; removed only when it is a regular file no one holds and
// still the file at path.
bool RemoveUnheld(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {
  }, named{};
  const bool removed = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                       flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
                       held.st_ino == named.st_ino && held.st_dev == named.st_dev &&
                       unlink(path.c_str()) == 0;
  close(fd);
  return removed;
}
#endif

// n lowercase hex digits of text from at, read into value.
bool ReadHex(const std::string& text, std::size_t at, std::size_t n, unsigned& value) {
  value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9')
      value = value * 16 + unsigned(c - '0');
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + unsigned(c - 'a' + 10);
    else
      return false;
  }
  return true;
}

// Whether name is a temporary's, and then the process that made it. No process has id 0 or
// one above INT_MAX (to kill(), 0 and negative ids name process groups).
bool TemporaryOwner(const std::string& name, unsigned& pid) {
  const std::size_t prefix = std::strlen(tq::kTemporaryPrefix);
  unsigned attempt = 0;
  return name.size() == tq::kTemporaryNameSize &&
         name.compare(0, prefix, tq::kTemporaryPrefix) == 0 && ReadHex(name, prefix, 8, pid) &&
         name[prefix + 8] == '-' && ReadHex(name, prefix + 9, 8, attempt) && pid != 0 &&
         pid <= unsigned(INT_MAX);
}

}  // namespace

std::size_t RemoveEndedTemporaries(const std::string& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    unsigned pid = 0;
    if (TemporaryOwner(it->path().filename().string(), pid) && ProcessEnded(pid) &&
        RemoveUnheld(it->path().string()))
      ++removed;
  }
  return removed;
}

}  // namespace tqhost
