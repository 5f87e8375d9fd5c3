/*
 * Opens a plug-in module as a shared library, checks its descriptor, starts it and looks up its
 * servers by class and name. Open() returns a module only once startup has given non-null data,
 * and the destructor shuts it down before unloading the library. The descriptor and server records
 * live inside the library, so nothing found through them may be used after the module is
 * destroyed.
 */
#include "module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace tqhost {

std::unique_ptr<LoadedModule> LoadedModule::Open(const std::string& path, std::string& error) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    error = "module not found: " + path;
    return nullptr;
  }
  std::unique_ptr<LoadedModule> module(new LoadedModule);
  // A path without a slash would make dlopen search the library path instead of this file.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves undefined symbols here, so a missing one fails the load instead of a later
  // call; RTLD_LOCAL keeps the module's symbols out of the lookup for libraries loaded afterwards.
  module->library_ = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->library_) {
    const char* why = dlerror();
    error = "cannot load module " + path + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  const auto* d = static_cast<const LWModuleDescriptor*>(
      dlsym(module->library_, LW_MODULE_DESCRIPTOR_SYMBOL));
  if (!d) {
    error = "not a plug-in module (no " LW_MODULE_DESCRIPTOR_SYMBOL "): " + path;
    return nullptr;
  }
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
  // Set only after startup succeeded. The earlier returns destroy the module with this unset, so
  // the library is closed without calling the module's shutdown.
  module->running_ = true;
  return module;
}

LoadedModule::~LoadedModule() {
  shutdown();
  if (library_) dlclose(library_);
}

void LoadedModule::shutdown() {
  if (!running_) return;
  // Cleared before the call, so an explicit shutdown followed by the destructor runs the module's
  // function once.
  running_ = false;
  descriptor_->shutdown(serverData_);
}

LWActivateFunc* LoadedModule::findServer(const std::string& className,
                                         const std::string& name) const {
  // The table ends at a record whose three fields are all null; one lacking just a class or a name
  // is passed over.
  for (const LWServerRecord* s = descriptor_->serverDefs; s->className || s->name || s->activate;
       ++s) {
    if (s->className && s->name && className == s->className && name == s->name)
      return s->activate;
  }
  return nullptr;
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink writes no terminator, so the length it returned bounds the string.
  std::string path(buf, std::size_t(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace tqhost
