// A module that imports from a DLL without a list of allowed imports (GDI32). Its
// descriptor points at the function that calls it, so the linker keeps the call.
#include <windows.h>

namespace {
HGDIOBJ WhiteBrush() {
  return GetStockObject(WHITE_BRUSH);
}
}  // namespace

extern "C" {
__declspec(dllexport) void* _mod_descrip = reinterpret_cast<void*>(&WhiteBrush);
}
