# tq_program_command(<target> <variable>)
# Sets <variable> to what a test script or another program runs to start the built program
# <target>: the program itself, or in a cross build a launcher beside it that runs it under
# the build's emulator (Wine), so that shell, node and CMake scripts work unchanged.
function(tq_program_command target variable)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${variable} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(launcher ${CMAKE_BINARY_DIR}/launchers/${target})
  set(${variable} ${launcher} PARENT_SCOPE)
  # One launcher per program, however many tests ask for it.
  get_property(made GLOBAL PROPERTY TQ_LAUNCHER_${target})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY TQ_LAUNCHER_${target} TRUE)
  set(command "")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    string(APPEND command "'${word}' ")
  endforeach()
  file(GENERATE OUTPUT ${launcher}
    CONTENT "#!/bin/sh\nexec ${command}'$<TARGET_FILE:${target}>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
endfunction()
