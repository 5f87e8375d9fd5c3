# TQ_FUZZ: every library is instrumented for libFuzzer's coverage and built with ASan and UBSan;
# the harnesses under fuzz/ add libFuzzer's driver. Only the target `fuzzers` (the harnesses and
# the libraries they link) is meant to be built in such a tree.
if(TQ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TQ_FUZZ needs clang; use the fuzz preset (clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
