// MakeTempFolder: a new, empty folder under the system's temporary directory, named prefix
// plus a random number, made with a single create so two tests never share one; "" when
// none can be made. The portable stand-in for mkdtemp, which Windows lacks. The caller
// removes the folder.
//
// TempFolder: such a folder, removed with all it holds when the object goes, for a test that
// works in a folder of its own. Its path is written with '/' on every platform, as file()
// joins names to it.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tqtest {

inline std::string MakeTempFolder(const std::string& prefix) {
  std::error_code failed;
  const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
  if (failed) return "";
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / (prefix + std::to_string(entropy()));
    if (std::filesystem::create_directory(candidate, failed)) return candidate.string();
  }
  return "";
}

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "tq-test-")
      : path_(std::filesystem::path(MakeTempFolder(prefix)).generic_string()) {}
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // "" when no folder could be made.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tqtest
