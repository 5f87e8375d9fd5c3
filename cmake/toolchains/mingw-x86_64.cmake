# Cross build for 64-bit Windows with MinGW-w64.
set(TQ_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The oldest Windows the modules are built for: Windows XP Professional x64 Edition (NT 5.2).
set(TQ_WINDOWS_OLDEST 0x0502)
