// Where the replacement host finds a plug-in module. An explicit folder (THUNDERQUILL_MODULES,
// which `thunderquill --modules DIR` sets) is the only place looked in when given, so a wrong
// one fails instead of quietly loading another copy. Otherwise the module is looked for beside
// the program (a build tree, an unpacked Windows archive), then in the install layout's module
// folder relative to the program (bin/../lib/thunderquill).
#pragma once

#include <string>
#include <vector>

namespace tqhost {

inline constexpr const char* kModulesVariable = "THUNDERQUILL_MODULES";

struct ModuleSearch {
  std::string requested;      // the folder the user named, or "" for none
  std::string programFolder;  // the folder holding the running program
  std::string installFolder;  // the install layout's module folder, or "" for none
};

struct ModuleLocation {
  std::string path;    // folder + "/" + file: the first place holding the file
  std::string folder;  // the folder used
  std::string
      source;  // why that folder: "THUNDERQUILL_MODULES", "beside the program", "install layout"
  std::vector<std::string> searched;  // every folder looked in, in order
};

// Fills location from the first folder of the search that holds file. False with error naming
// every folder looked in when none does.
bool LocateModule(const std::string& file, const ModuleSearch& search, ModuleLocation& location,
                  std::string& error);

// The search of this process: THUNDERQUILL_MODULES, the program's folder and its install
// layout.
ModuleSearch ProcessModuleSearch();

// Sets THUNDERQUILL_MODULES to named (when not empty) or else to its own value, made absolute,
// so that the modules are still found after a command enters its working folder, and by the
// programs it starts. False with error when the environment cannot be changed.
bool PinModuleFolder(const std::string& named, std::string& error);

// A line naming the folder file is loaded from and why, or the folders it was looked for in.
std::string DescribeModuleFolder(const std::string& file);

// The path to load file from as this process finds it; when no folder holds it, the path
// beside the program, so that loading it reports the missing module (with error telling where
// else it was looked for).
std::string ModulePath(const std::string& file);

}  // namespace tqhost
