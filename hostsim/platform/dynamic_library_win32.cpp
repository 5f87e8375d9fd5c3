#include <windows.h>

#include <vector>

#include "dynamic_library.h"
#include "module_loader.h"
#include "system_error_text.h"

namespace tqhost {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string& error) {
  // A bare file name would make LoadLibrary search the system folders and the PATH; the
  // full path loads exactly this file, and lets it find its own dependencies beside it.
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  std::vector<char> full(size ? size : 1);
  if (!size || !GetFullPathNameA(path.c_str(), size, full.data(), nullptr)) {
    error = LastErrorText();
    return nullptr;
  }
  // No "cannot load" message box from the system: the caller reports the failure.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE handle = LoadLibraryExA(full.data(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!handle) error = LastErrorText();
  SetErrorMode(previousMode);
  if (!handle) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
  FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::string ProgramFolder() {
  std::vector<char> buf(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return ".";
    if (n < buf.size()) {
      const std::string path(buf.data(), n);
      const auto slash = path.find_last_of("\\/");
      return slash == std::string::npos ? "." : path.substr(0, slash);
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace tqhost
