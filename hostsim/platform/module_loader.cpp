/*
 * Brings a plug-in library through load, descriptor check and startup, and hands out a
 * LoadedModule only when all three succeed. The running flag is set last, so a module dropped
 * halfway is unloaded without its shutdown being called. Descriptor, server table and activation
 * functions live inside the library, so pointers to them must not outlive the LoadedModule.
 */
#include "module_loader.h"

#include <filesystem>
#include <system_error>

namespace tqhost {

std::unique_ptr<LoadedModule> LoadedModule::Open(const std::string& path, std::string& error) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    // Not there at all, or the system could not tell (a link loop, a folder not searchable).
    error = missing ? "cannot load module " + path + ": " + missing.message()
                    : "module not found: " + path;
    return nullptr;
  }
  std::unique_ptr<LoadedModule> module(new LoadedModule);
  std::string why;
  module->library_ = DynamicLibrary::Open(path, why);
  if (!module->library_) {
    error = "cannot load module " + path + ": " + why;
    return nullptr;
  }
  const auto* d =
      static_cast<const LWModuleDescriptor*>(module->library_->symbol(LW_MODULE_DESCRIPTOR_SYMBOL));
  if (!d) {
    error = "not a plug-in module (no " LW_MODULE_DESCRIPTOR_SYMBOL "): " + path;
    return nullptr;
  }
  // The three pointers are checked here because startup, shutdown and findServer use them later
  // without a test.
  if (d->sysSync != LW_MODULE_SYNC || d->sysVersion != LW_MODULE_VERSION || !d->startup ||
      !d->shutdown || !d->serverDefs) {
    error = "invalid module descriptor in " + path;
    return nullptr;
  }
  module->descriptor_ = d;
  module->serverData_ = d->startup();
  if (!module->serverData_) {
    error = "module startup failed: " + path;
    return nullptr;
  }
  module->running_ = true;
  return module;
}

LoadedModule::~LoadedModule() {
  // Runs before the members are destroyed, so the library is still loaded while its shutdown code
  // executes.
  shutdown();
}

void LoadedModule::shutdown() {
  if (!running_) return;
  // Cleared before the call, so an explicit shutdown followed by the destructor reaches the module
  // once.
  running_ = false;
  descriptor_->shutdown(serverData_);
}

LWActivateFunc* LoadedModule::findServer(const std::string& className,
                                         const std::string& name) const {
  // The table ends at a record whose three fields are all null; a partly filled record is skipped,
  // not taken as the end.
  for (const LWServerRecord* s = descriptor_->serverDefs; s->className || s->name || s->activate;
       ++s) {
    if (s->className && s->name && className == s->className && name == s->name) return s->activate;
  }
  return nullptr;
}

}  // namespace tqhost
