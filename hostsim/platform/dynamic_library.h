// DynamicLibrary: a shared library loaded by file name (dlopen on POSIX, LoadLibrary on
// Windows) and its exported symbols by name. Destroying it unloads the library. The
// platform's part of opening a plug-in module; module_loader.cpp does the rest.
#pragma once

#include <memory>
#include <string>

namespace tqhost {

class DynamicLibrary {
 public:
  // Null with the platform's reason in error when the file cannot be loaded. The path names
  // this file, never a library found on a search path.
  static std::unique_ptr<DynamicLibrary> Open(const std::string& path, std::string& error);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of an exported function or data object, or null when there is none.
  void* symbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace tqhost
