// ScratchFolder: the one folder the benchmarks write in, made at first use in memory
// (/dev/shm) where there is one, so that the file system's waits do not hide the code's own
// cost, and removed with all it holds when the program ends. "" when none could be made.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <string>
#include <system_error>

namespace tqbench {

inline const std::string& ScratchFolder() {
  struct Folder {
    Folder() {
      std::error_code ec;
      const std::filesystem::path memory = "/dev/shm";
      const std::filesystem::path base = std::filesystem::is_directory(memory, ec)
                                             ? memory
                                             : std::filesystem::temp_directory_path();
      std::string pattern = (base / "tq-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
  };
  static Folder folder;
  return folder.path;
}

}  // namespace tqbench
