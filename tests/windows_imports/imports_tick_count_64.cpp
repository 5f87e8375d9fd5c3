// A module that imports a function Windows XP lacks (GetTickCount64, from Vista on). Its
// descriptor points at the function that calls it, so the linker keeps the call.
#include <windows.h>

namespace {
ULONGLONG Ticks() {
  return GetTickCount64();
}
}  // namespace

extern "C" {
__declspec(dllexport) void* _mod_descrip = reinterpret_cast<void*>(&Ticks);
}
