/*
 * Ties one loaded module to the hosts it is run on: Start opens it, and each run passes it to the
 * given host, which does the activation.
 */
#include "modeler_session.h"

#include "module_folder.h"

namespace tqhost {

std::string ModelerModulePath() {
  return ModulePath(kModelerModuleFile);
}

std::unique_ptr<ModelerSession> ModelerSession::Start(const std::string& modulePath,
                                                      std::string& error) {
  std::unique_ptr<LoadedModule> module = LoadedModule::Open(modulePath, error);
  if (!module) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<ModelerSession>(new ModelerSession(std::move(module)));
}

bool ModelerSession::runCommand(ModelerHost& host, std::string& error) {
  return host.runCommand(*module_, error);
}

bool ModelerSession::runLoader(ModelerHost& host, ObjectImport& import, std::string& error) {
  return host.runLoader(*module_, import, error);
}

}  // namespace tqhost
