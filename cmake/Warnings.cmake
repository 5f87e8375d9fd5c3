# Every target of the project links tq_warnings; the warning policy lives here only.
add_library(tq_warnings INTERFACE)
target_compile_options(tq_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(TQ_WERROR)
  target_compile_options(tq_warnings INTERFACE -Werror)
endif()
