// ScratchInput: runs one input in a folder of the harness's own (made once, in memory where the
// system has such a folder, else in its temporary folder): the current directory is that
// folder while the object lives, and the folder is emptied when it goes.
// The modules read and write files by relative name ("default.tgt", "default.tqo", object
// files, saved settings); so they see only what the same input wrote, no input depends on an
// earlier one, and no caller's file is touched.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "check.h"

namespace tqfuzz {

// In memory where the system has such a folder: the modules flush the files a person keeps,
// and a flush to disk on every input would make the harness crawl.
inline std::filesystem::path ScratchParent() {
  std::error_code ignored;
  const std::filesystem::path shm = "/dev/shm";
  return std::filesystem::is_directory(shm, ignored) ? shm : std::filesystem::temp_directory_path();
}

// "tq-fuzz-PID" in that folder. libFuzzer ends a run without running exit handlers, so each
// harness removes, when it makes its own, those whose process has ended.
inline const std::filesystem::path& ScratchPath() {
  static const std::filesystem::path path = [] {
    const std::string prefix = "tq-fuzz-";
    const std::filesystem::path parent = ScratchParent();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string pid = name.substr(prefix.size());
      if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
        continue;
      if (kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH)
        std::filesystem::remove_all(entry.path(), ignored);
    }
    const std::filesystem::path mine = parent / (prefix + std::to_string(getpid()));
    std::filesystem::remove_all(mine, ignored);
    TQFUZZ_CHECK(std::filesystem::create_directory(mine, ignored));
    return mine;
  }();
  return path;
}

class ScratchInput {
 public:
  ScratchInput() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(ScratchPath());
  }
  ~ScratchInput() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchPath(), ignored))
      std::filesystem::remove_all(entry.path(), ignored);
    std::filesystem::current_path(previous_, ignored);
  }
  ScratchInput(const ScratchInput&) = delete;
  ScratchInput& operator=(const ScratchInput&) = delete;

 private:
  std::filesystem::path previous_;
};

// A file name an input may hand the modules: one name in the current folder, never a path
// that leads out of it (the harnesses run as whoever runs them).
inline bool IsPlainName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

}  // namespace tqfuzz
