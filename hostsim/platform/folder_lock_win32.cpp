/*
 * Uses the file's share mode as the lock: while one run has its write handle open, another run's
 * open for writing fails with a sharing violation. The constructor retries that one failure until
 * the deadline and gives up at once on other errors. Closing the handle in the destructor both
 * frees the lock and deletes the file.
 */
#include <windows.h>

#include <string>

#include "folder_lock.h"
#include "system_error_text.h"

namespace tqhost {

namespace {

std::string HolderOf(const std::string& path) {
  // The holder has write and delete access open, so this reader must share both or its own open
  // would be refused.
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "unknown";
  char text[32] = {};
  DWORD n = 0;
  const bool ok = ReadFile(h, text, sizeof text - 1, &n, nullptr) != 0;
  CloseHandle(h);
  std::string pid;
  for (DWORD i = 0; ok && i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid.empty() ? "unknown" : pid;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  path_ = folder + "/" + kFolderLockName;
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Opened without sharing writes, so a second run cannot open it the same way; the
    // system removes it when the handle closes, even when the run dies.
    const HANDLE h = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      const std::string pid = std::to_string(GetCurrentProcessId());
      DWORD written = 0;
      FILETIME stamp{};
      // A fresh handle stands at offset 0, so SetEndOfFile empties a leftover file before the id
      // is written.
      if (!SetEndOfFile(h) || !WriteFile(h, pid.data(), DWORD(pid.size()), &written, nullptr) ||
          !FlushFileBuffers(h) || !GetFileTime(h, nullptr, nullptr, &stamp)) {
        message_ = "cannot lock " + folder + ": " + LastErrorText();
        CloseHandle(h);
        return;
      }
      handle_ = reinterpret_cast<std::intptr_t>(h);
      // The two FILETIME halves joined into one count of 100 ns ticks: high 1 and low 5 give
      // 4294967301.
      stamp_ = std::int64_t((std::uint64_t(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime);
      state_ = State::Held;
      return;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) {
      message_ = "cannot lock " + folder + ": " + LastErrorText();
      return;
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::InUse;
      // The holder is looked up only now, after the last try; if it has gone meanwhile, the id
      // reads "unknown".
      message_ = folder + " is in use by another thunderquill run (pid " + HolderOf(path_) + ")";
      return;
    }
    Sleep(50);
  }
}

FolderLock::~FolderLock() {
  if (state_ == State::Held) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tqhost
