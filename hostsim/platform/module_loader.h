// LoadedModule: a plug-in module opened the way the host opens one: the library is loaded,
// its _mod_descrip read and checked (sync word, version), startup called once, and servers
// found by class and name. Destroying it calls shutdown and unloads the library.
#pragma once

#include <memory>
#include <string>

#include "dynamic_library.h"
#include "lw_module.h"

namespace tqhost {

class LoadedModule {
 public:
  // Null with a message in error when the file is missing, is not a loadable library, has no
  // valid descriptor, or its startup returns null.
  static std::unique_ptr<LoadedModule> Open(const std::string& path, std::string& error);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const LWModuleDescriptor& descriptor() const { return *descriptor_; }
  // The state startup returned; handed to every activation.
  void* serverData() const { return serverData_; }
  // The server's activation function, or null when the module has no such server.
  LWActivateFunc* findServer(const std::string& className, const std::string& name) const;
  // Calls shutdown now (once); the library stays loaded until destruction.
  void shutdown();

 private:
  LoadedModule() = default;

  std::unique_ptr<DynamicLibrary> library_;  // unloaded after shutdown, when destroyed
  const LWModuleDescriptor* descriptor_ = nullptr;
  void* serverData_ = nullptr;
  bool running_ = false;
};

// The folder holding the running program (defined with the platform's part,
// dynamic_library_*.cpp).
std::string ProgramFolder();

}  // namespace tqhost
