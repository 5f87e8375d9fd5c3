// ModelerSession: the Modeler module opened the way Modeler opens it (startup), its
// "CommandSequence" and "ObjectLoader" servers run on a host's mesh, panels and messages,
// and, when the session ends, shut down and unloaded. A session may run any number of
// hosts, one activation at a time, as the designer does; the module keeps its settings
// from run to run.
//
// The module reads default.tqo at startup and writes it at shutdown in the current
// directory: the caller enters the working directory first (ScopedWorkingDirectory) and
// stays there while the session starts and ends.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "modeler_host.h"
#include "module_loader.h"
#include "object_import.h"

namespace tqhost {

inline constexpr const char* kModelerModuleFile = "zarqi_md.p";

// Where the thunderquill program finds the Modeler module (module_folder.h).
std::string ModelerModulePath();

class ModelerSession {
 public:
  // Null with a message when the module cannot be opened.
  static std::unique_ptr<ModelerSession> Start(const std::string& modulePath, std::string& error);
  ModelerSession(const ModelerSession&) = delete;
  ModelerSession& operator=(const ModelerSession&) = delete;

  // The bolt command once, on the host's mesh with its panels answered by the host. False
  // with a message when the module has no such server.
  bool runCommand(ModelerHost& host, std::string& error);
  // The object loader once, on the import's file.
  bool runLoader(ModelerHost& host, ObjectImport& import, std::string& error);

 private:
  explicit ModelerSession(std::unique_ptr<LoadedModule> module) : module_(std::move(module)) {}

  std::unique_ptr<LoadedModule> module_;
};

}  // namespace tqhost
