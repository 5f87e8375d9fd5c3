# Every target of the project links tq_warnings; the warning policy lives here only.
add_library(tq_warnings INTERFACE)
target_compile_options(tq_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(TQ_WERROR)
  target_compile_options(tq_warnings INTERFACE -Werror)
endif()
# GCC 12 optimising reports a std::string inside a std::optional as maybe uninitialised and a
# string copy as overlapping: false alarms in its own headers (fixed in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tq_warnings INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized -Wno-restrict>)
endif()
