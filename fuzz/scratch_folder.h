// ScratchInput: runs one input in a folder of the harness's own (made once, in memory where the
// system has such a folder, else in its temporary folder; removed at exit): the current
// directory is that folder while the object lives, and the folder is emptied when it goes.
// The modules read and write files by relative name ("default.tgt", "default.tqo", object
// files, saved settings); so they see only what the same input wrote, no input depends on an
// earlier one, and no caller's file is touched.
#pragma once

#include <cstdlib>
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

inline const std::filesystem::path& ScratchPath() {
  static const std::filesystem::path path = [] {
    std::string pattern = (ScratchParent() / "tq-fuzz-XXXXXX").string();
    TQFUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchPath(), ignored);
    });
    return std::filesystem::path(pattern);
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
