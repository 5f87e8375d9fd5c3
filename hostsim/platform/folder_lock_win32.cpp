#include <windows.h>

#include <algorithm>
#include <string>

#include "folder_lock.h"
#include "system_error_text.h"

namespace tqhost {

namespace {

// Never through a link: a link or junction at the name is opened as itself.
constexpr DWORD kNoFollow = FILE_FLAG_OPEN_REPARSE_POINT;

// The holder's process id, "unknown" when it cannot be read.
std::string HolderOf(const std::string& path) {
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, kNoFollow, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "unknown";
  char text[16] = {};
  DWORD n = 0;
  const bool ok = ReadFile(h, text, sizeof text, &n, nullptr) != 0;
  CloseHandle(h);
  const std::string pid = ok ? LockFileHolder(std::string_view(text, n)) : "";
  return pid.empty() ? "unknown" : pid;
}

// What stands at path, opened unshared as a holder opens its lock, so that no other run can
// open it so meanwhile; INVALID_HANDLE_VALUE when it cannot be (a sharing violation: it is
// held). holder is its process id, or foreign why it is not a lock file.
HANDLE OpenStanding(const std::string& path, std::string& holder, std::string& foreign) {
  const HANDLE h =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, kNoFollow, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  BY_HANDLE_FILE_INFORMATION info{};
  char text[16] = {};
  DWORD n = 0;
  if (!GetFileInformationByHandle(h, &info))
    foreign = "unreadable (" + LastErrorText() + ")";
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    foreign = "a link";
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    foreign = "a folder";
  else if (!ReadFile(h, text, sizeof text, &n, nullptr))
    foreign = "unreadable (" + LastErrorText() + ")";
  else if ((holder = LockFileHolder(std::string_view(text, n))).empty())
    foreign = "a file that does not hold a process id";
  return h;
}

// Why what stands at path cannot be opened as a lock file, when it is not one being let go of
// (a lock pending deletion refuses every open).
std::string Unopenable(const std::string& path) {
  const DWORD why = GetLastError();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return "a link";
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return "a folder";
  if (why == ERROR_ACCESS_DENIED) return "";
  SetLastError(why);
  return "unreadable (" + LastErrorText() + ")";
}

}  // namespace

LockStanding ExamineLockFile(const std::string& path, std::size_t limit, std::string& bytes,
                             std::string& why) {
  std::string holder;
  // Opened unshared as a holder opens it: that fails while its run holds it.
  const HANDLE standing = OpenStanding(path, holder, why);
  if (standing != INVALID_HANDLE_VALUE) {
    if (!why.empty()) {
      CloseHandle(standing);
      return LockStanding::Foreign;
    }
    // A lock file the system did not remove with its run (a crash of the system itself).
    bytes = holder;
    FILE_DISPOSITION_INFO remove{TRUE};
    const bool removed =
        SetFileInformationByHandle(standing, FileDispositionInfo, &remove, sizeof remove) != 0;
    CloseHandle(standing);
    return removed ? LockStanding::Ended : LockStanding::Gone;
  }
  const DWORD opened = GetLastError();
  if (opened == ERROR_FILE_NOT_FOUND) return LockStanding::Gone;
  if (opened != ERROR_SHARING_VIOLATION) {
    why = Unopenable(path);
    return why.empty() ? LockStanding::Gone : LockStanding::Foreign;  // empty: being let go of
  }
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, kNoFollow, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LockStanding::Gone;
  LARGE_INTEGER size{};
  bool read = GetFileSizeEx(h, &size) != 0;
  bytes.assign(read ? std::min<std::size_t>(limit, std::size_t(size.QuadPart)) : 0, '\0');
  std::size_t done = 0;
  for (DWORD n = 1; read && n > 0 && done < bytes.size(); done += n)
    read = ReadFile(h, bytes.data() + done,
                    DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 20)), &n, nullptr) != 0;
  CloseHandle(h);
  bytes.resize(done);
  if (!read) return LockStanding::Gone;
  return LockStanding::Held;
}

void FolderLock::take(const std::string& folder, const std::string& name, const std::string& text,
                      std::chrono::milliseconds patience) {
  path_ = folder + "/" + name;
  message_.clear();
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Made only where nothing stands, opened without sharing writes, so a second run cannot
    // open it the same way; the system removes it when the handle closes, even when the run
    // dies.
    const HANDLE h = CreateFileA(
        path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | kNoFollow, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      const std::string pid =
          std::to_string(GetCurrentProcessId()) + (text.empty() ? "" : "\n" + text);
      DWORD written = 0;
      FILETIME stamp{};
      if (!WriteFile(h, pid.data(), DWORD(pid.size()), &written, nullptr) ||
          written != DWORD(pid.size()) || !FlushFileBuffers(h) ||
          !GetFileTime(h, nullptr, nullptr, &stamp)) {
        message_ = "cannot lock " + folder + ": " + LastErrorText();
        CloseHandle(h);
        return;
      }
      handle_ = reinterpret_cast<std::intptr_t>(h);
      stamp_ = std::int64_t((std::uint64_t(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime);
      state_ = State::Held;
      return;
    }
    const DWORD created = GetLastError();
    if (created != ERROR_FILE_EXISTS && created != ERROR_ALREADY_EXISTS &&
        created != ERROR_SHARING_VIOLATION && created != ERROR_ACCESS_DENIED) {
      message_ = "cannot lock " + folder + ": " + LastErrorText();
      return;
    }
    std::string holder, foreign;
    const HANDLE standing = OpenStanding(path_, holder, foreign);
    if (standing == INVALID_HANDLE_VALUE) {
      const DWORD opened = GetLastError();
      if (opened == ERROR_FILE_NOT_FOUND && created != ERROR_ACCESS_DENIED)
        continue;  // its run let go meanwhile
      if (opened == ERROR_FILE_NOT_FOUND) {
        SetLastError(created);
        message_ = "cannot lock " + folder + ": " + LastErrorText();
        return;
      }
      foreign = opened == ERROR_SHARING_VIOLATION ? "" : Unopenable(path_);
      if (!foreign.empty()) {
        state_ = State::Foreign;
        message_ = ForeignLockText(path_, foreign);
        return;
      }
    } else if (!foreign.empty()) {
      CloseHandle(standing);
      state_ = State::Foreign;
      message_ = ForeignLockText(path_, foreign);
      return;
    } else {
      // Open unshared, a lock file is one whose run has ended without the system removing it
      // (a crash of the system itself): deleted while we hold it, then made anew exclusively.
      FILE_DISPOSITION_INFO remove{TRUE};
      const bool removed =
          SetFileInformationByHandle(standing, FileDispositionInfo, &remove, sizeof remove) != 0;
      CloseHandle(standing);
      if (removed) {
        note_ = StaleLockText(path_, holder);
        continue;
      }
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::InUse;
      message_ = folder + " is in use by another thunderquill run (pid " + HolderOf(path_) + ")";
      return;
    }
    Sleep(50);
  }
}

void FolderLock::letGo() {
  if (state_ != State::Held) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  state_ = State::Unavailable;
  handle_ = -1;
}

}  // namespace tqhost
