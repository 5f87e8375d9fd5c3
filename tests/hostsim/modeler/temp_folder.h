// TempFolder: a fresh folder under the system's temporary directory, removed with everything
// in it when the object goes. Each test that runs the module works in its own.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tqtest {

class TempFolder {
 public:
  TempFolder() {
    std::error_code failed;
    const auto base = std::filesystem::temp_directory_path(failed);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && path_.empty() && !failed; ++attempt) {
      const auto candidate = base / ("tq-mdhost-" + std::to_string(entropy()));
      if (std::filesystem::create_directory(candidate, failed)) path_ = candidate.string();
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tqtest
