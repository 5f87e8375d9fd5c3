# tq_man_pages(<program target> <command>...)
# Builds a manual page per command from its --help text with help2man, so the pages cannot
# drift from the program: thunderquill.1 for the program and thunderquill-<command>.1 for
# each sub-command (cmake/ManPage.cmake), installed in the manual's section 1. Skipped, with a note, where help2man
# is missing or the program cannot run here (a cross build).
function(tq_man_pages target)
  find_program(TQ_HELP2MAN help2man)
  if(CMAKE_CROSSCOMPILING OR NOT TQ_HELP2MAN)
    message(STATUS "No manual pages: help2man not found or a cross build")
    return()
  endif()
  set(folder ${CMAKE_BINARY_DIR}/man)
  set(pages "")
  foreach(command "" ${ARGN})
    if(command STREQUAL "")
      set(name thunderquill)
      set(run "$<TARGET_FILE:${target}>")
    else()
      set(name thunderquill-${command})
      set(run "$<TARGET_FILE:${target}>\" ${command} \"")
    endif()
    # help2man runs a program by name: a launcher per sub-command, named for its page.
    set(launcher ${folder}/launchers/${name})
    file(GENERATE OUTPUT ${launcher}
      CONTENT "#!/bin/sh\nexec \"${run}\" \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                       WORLD_READ WORLD_EXECUTE)
    add_custom_command(OUTPUT ${folder}/${name}.1
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DCOMMAND=${command}
              -DLAUNCHER=${launcher} -DHELP2MAN=${TQ_HELP2MAN} -DVERSION=${PROJECT_VERSION}
              -DOUTPUT=${folder}/${name}.1 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${target} ${launcher} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page ${name}(1)"
      VERBATIM)
    list(APPEND pages ${folder}/${name}.1)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
