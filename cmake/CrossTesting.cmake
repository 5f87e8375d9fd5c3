# Testing in a cross build for Windows: GoogleTest built here, and a Wine prefix for the tests.
#
# No packaged GoogleTest for the target exists, so it is built from the sources that Debian's
# libgtest-dev ships; they define the GTest:: names that find_package(GTest) gives.
set(TQ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (libgtest-dev)")
if(NOT EXISTS ${TQ_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${TQ_GOOGLETEST_SOURCE} (install libgtest-dev)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TQ_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The tests run under the emulator the toolchain names (cmake/wine-run.sh PREFIX); ctest lists
# each binary's tests under it too, with a few seconds' limit, so the prefix (slow to make)
# is made by the build.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 TQ_WINE_PREFIX)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wine-prefix.stamp
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/wine-prefix.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
  COMMENT "Making the Wine prefix ${TQ_WINE_PREFIX}"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${CMAKE_BINARY_DIR}/wine-prefix.stamp)

# Under Wine a test program takes a second or more to start, longer on a busy machine, so
# listing its tests gets a minute instead of GoogleTest's five seconds (a call that gives
# its own DISCOVERY_TIMEOUT keeps it; tests/CMakeLists.txt passes this on).
set(TQ_TEST_DISCOVERY DISCOVERY_TIMEOUT 60)
