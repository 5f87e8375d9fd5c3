// GetTickCount64 for Windows XP, which lacks it. The threads library that the MinGW-w64
// -posix compilers link statically (winpthreads, for libstdc++'s locks) imports it, and a
// DLL with an import its Windows does not export does not load at all. Defining the import's
// pointer here satisfies that reference inside the module, so the import table no longer
// names the function. Milliseconds from the performance counter, which XP has and which
// neither wraps nor goes back.
#include <windows.h>

#include <cstdint>

namespace {

ULONGLONG WINAPI TickCount64() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER count;
  if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&count) ||
      frequency.QuadPart <= 0)
    return GetTickCount();
  const std::uint64_t f = std::uint64_t(frequency.QuadPart);
  const std::uint64_t c = std::uint64_t(count.QuadPart);
  return c / f * 1000 + c % f * 1000 / f;
}

}  // namespace

// The name the linker gives the import's pointer: decorated with the stdcall size on i686.
#if defined(__i386__)
#define TQ_IMPORT_NAME "__imp__GetTickCount64@0"
#else
#define TQ_IMPORT_NAME "__imp_GetTickCount64"
#endif
extern "C" ULONGLONG(WINAPI* const tqImportGetTickCount64)() __asm__(TQ_IMPORT_NAME);
extern "C" ULONGLONG(WINAPI* const tqImportGetTickCount64)() = TickCount64;
