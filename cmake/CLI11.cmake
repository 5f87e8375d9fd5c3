# CLI11, the header-only command-line parser of the replacement host (Debian's libcli11-dev),
# as the target CLI11::CLI11. A cross build cannot search the build machine's /usr/include, so
# it takes a copy of just the CLI11 headers from there, which are the same for every target.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  return()
endif()
set(TQ_CLI11_HEADERS /usr/include/CLI CACHE PATH "CLI11 headers (libcli11-dev)")
if(NOT EXISTS ${TQ_CLI11_HEADERS}/CLI.hpp)
  message(FATAL_ERROR "CLI11 headers not found in ${TQ_CLI11_HEADERS} (install libcli11-dev)")
endif()
file(COPY ${TQ_CLI11_HEADERS}/ DESTINATION ${CMAKE_BINARY_DIR}/cli11/CLI)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cli11)
