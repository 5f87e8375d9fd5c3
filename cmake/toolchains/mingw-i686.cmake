# Cross build for 32-bit Windows with MinGW-w64: the host's own architecture, whose records
# the host headers describe.
set(TQ_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Doubles computed in SSE2 registers round as on every other build: the x87 unit's wider
# intermediates would give another bolt for the same seeds. Entry points realign the stack,
# since a host need not keep it aligned for SSE.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
# The oldest Windows the modules are built for: Windows XP (NT 5.1), the host's own era.
set(TQ_WINDOWS_OLDEST 0x0501)
