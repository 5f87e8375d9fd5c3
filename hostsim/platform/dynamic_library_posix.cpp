/*
 * Loads a shared library with dlopen, finds its symbols and closes it on destruction, and also
 * derives the program's folder from /proc/self/exe.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "dynamic_library.h"
#include "module_loader.h"

namespace tqhost {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string& error) {
  // A path without a slash would make dlopen search the library path instead of this file.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "unknown error";
    return nullptr;
  }
  // Made only for a handle that is not null, so the destructor can close it without a test.
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
  dlclose(handle_);
}

// The address is valid only while this object lives, since destroying it closes the library.
void* DynamicLibrary::symbol(const char* name) const {
  return dlsym(handle_, name);
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, std::size_t(n));
  const auto slash = path.rfind('/');
  // "/opt/host/run" gives "/opt/host".
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace tqhost
