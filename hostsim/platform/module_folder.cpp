/*
 * Turns a module's file name into the folder and path to load it from. ProcessModuleSearch reads
 * the environment anew on each call, and LocateModule walks the resulting folders in order,
 * stopping at the first that holds the file. DescribeModuleFolder and ModulePath both run that
 * pair, so they agree while the environment and the disk stay the same. PinModuleFolder writes the
 * variable the search reads, so it affects only searches made after it.
 */
#include "module_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "module_loader.h"
#include "working_directory.h"

#ifndef TQ_MODULES_FROM_PROGRAM
#error "TQ_MODULES_FROM_PROGRAM: the module folder relative to the program's, set by the build"
#endif

namespace tqhost {

namespace {

// The error_code form makes a folder that cannot be examined count as not holding the file,
// instead of throwing.
bool HoldsFile(const std::string& folder, const std::string& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec);
}

std::string Join(const std::string& folder, const std::string& file) {
  return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder + file
                                                                         : folder + "/" + file;
}

}  // namespace

bool LocateModule(const std::string& file, const ModuleSearch& search, ModuleLocation& location,
                  std::string& error) {
  struct Place {
    std::string folder;
    const char* source;
  };
  std::vector<Place> places;
  if (!search.requested.empty()) {
    places.push_back({search.requested, kModulesVariable});
  } else {
    places.push_back({search.programFolder, "beside the program"});
    // Equal folders are listed once, so the error does not name one twice.
    if (!search.installFolder.empty() && search.installFolder != search.programFolder)
      places.push_back({search.installFolder, "install layout"});
  }
  location = {};
  for (const Place& p : places) {
    location.searched.push_back(p.folder);
    if (!HoldsFile(p.folder, file)) continue;
    location.path = Join(p.folder, file);
    location.folder = p.folder;
    location.source = p.source;
    return true;
  }
  error = "no " + file + " in";
  for (std::size_t i = 0; i < location.searched.size(); ++i)
    error += (i ? ", " : " ") + location.searched[i];
  if (search.requested.empty())
    error += std::string(" (") + kModulesVariable + " or --modules DIR names another folder)";
  else
    error += std::string(" (the folder ") + kModulesVariable + " or --modules names)";
  return false;
}

ModuleSearch ProcessModuleSearch() {
  ModuleSearch search;
  // A variable set to nothing leaves requested empty, the same as one that is unset.
  if (const char* requested = std::getenv(kModulesVariable)) search.requested = requested;
  search.programFolder = ProgramFolder();
  const std::string relative = TQ_MODULES_FROM_PROGRAM;
  if (!relative.empty()) {
    // From /usr/bin, ../lib/thunderquill gives /usr/lib/thunderquill; this works on the text
    // alone, so links are not resolved.
    const auto folder = (std::filesystem::path(search.programFolder) / relative).lexically_normal();
    search.installFolder = folder.generic_string();
    // Trailing slashes go, so that LocateModule's comparison with programFolder can match; a lone
    // "/" stays.
    while (search.installFolder.size() > 1 && search.installFolder.back() == '/')
      search.installFolder.pop_back();
  }
  return search;
}

bool PinModuleFolder(const std::string& named, std::string& error) {
  std::string folder = named;
  if (folder.empty()) {
    const char* inherited = std::getenv(kModulesVariable);
    // Nothing to pin: the environment stays as it is, which counts as success.
    if (!inherited || !*inherited) return true;
    folder = inherited;
  }
  folder = AbsolutePath(folder);
#ifdef _WIN32
  const bool set = _putenv_s(kModulesVariable, folder.c_str()) == 0;
#else
  const bool set = setenv(kModulesVariable, folder.c_str(), 1) == 0;
#endif
  if (!set) error = std::string("cannot set ") + kModulesVariable + " to " + folder;
  return set;
}

std::string DescribeModuleFolder(const std::string& file) {
  ModuleLocation location;
  std::string error;
  if (!LocateModule(file, ProcessModuleSearch(), location, error)) return error;
  return file + " from " + location.folder + " (" + location.source + ")";
}

std::string ModulePath(const std::string& file) {
  const ModuleSearch search = ProcessModuleSearch();
  ModuleLocation location;
  std::string error;
  // On failure searched still holds at least one folder, so back() below is valid.
  if (LocateModule(file, search, location, error)) return location.path;
  // Loading the last place looked in reports the module as missing there.
  return Join(location.searched.back(), file);
}

}  // namespace tqhost
