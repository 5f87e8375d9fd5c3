# Shared part of the MinGW-w64 toolchains; the including file sets TQ_MINGW_TRIPLE.
# The -posix compilers are used because only they have std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${TQ_MINGW_TRIPLE}")

set(CMAKE_C_COMPILER ${TQ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TQ_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${TQ_MINGW_TRIPLE}-objdump CACHE FILEPATH "MinGW objdump")

set(CMAKE_FIND_ROOT_PATH /usr/${TQ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything links the compiler's runtime statically, so a module or program needs only the
# DLLs that come with Windows.
set(TQ_MINGW_STATIC "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TQ_MINGW_STATIC}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${TQ_MINGW_STATIC}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${TQ_MINGW_STATIC}")

# Windows programs built here run under Wine (cmake/wine-run.sh) with a prefix of their own in
# the build folder, for the tests and for listing them; listing waits until the tests run, so
# a build needs neither a display nor a Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
