// MakeTempFolder: a new, empty folder under the system's temporary directory, named prefix
// plus a random number, made with a single create so two tests never share one; "" when
// none can be made. The portable stand-in for mkdtemp, which Windows lacks. The caller
// removes the folder.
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

}  // namespace tqtest
