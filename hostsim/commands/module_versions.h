// ModuleVersions: the version line each module shows its user, got by running it as a user
// would see it: the Layout module's interface title, the Modeler command's panel "Info". The
// modules run in a scratch folder of their own, so the defaults file they read at startup and
// write at shutdown is neither the user's nor left behind.
#pragma once

#include <string>
#include <vector>

namespace tqhost {

struct ModuleVersion {
  std::string module;  // the module's file name
  std::string line;    // what it shows, or why it could not be run
  bool ok = false;
};

std::vector<ModuleVersion> ModuleVersions();

}  // namespace tqhost
