/*
 * Creates missing folders and reports a failure as text for the caller to show.
 */
#include "make_folders.h"

#include <filesystem>
#include <system_error>

namespace tqhost {

bool MakeFolders(const std::string& folder, std::string& error) {
  std::error_code ec;
  const std::filesystem::path path(folder);
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  // Checked again because success means a folder stands there now, whoever made it.
  if (ec || !std::filesystem::is_directory(path, ec)) {
    error = "cannot make the folder " + folder + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

bool MakeParentFolders(const std::string& file, std::string& error) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // A bare name such as out.svg has an empty parent and needs no folder.
  return parent.empty() || MakeFolders(parent.string(), error);
}

}  // namespace tqhost
