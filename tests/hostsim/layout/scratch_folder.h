// ScratchFolder: a fresh folder under the system's temporary directory, removed with all it
// holds when the object goes. Every test that runs the module works in one of its own.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tqtest {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code failed;
    const auto base = std::filesystem::temp_directory_path(failed);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && path_.empty() && !failed; ++attempt) {
      const auto candidate = base / ("tq-lwhost-" + std::to_string(entropy()));
      if (std::filesystem::create_directory(candidate, failed)) path_ = candidate.generic_string();
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tqtest
