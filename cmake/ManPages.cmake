# tq_man_pages(<program target> <command>...)
# Builds a manual page per command from its --help text with help2man, so the pages cannot
# drift from the program: thunderquill.1.gz for the program and thunderquill-<command>.1.gz
# for each sub-command (cmake/ManPage.cmake), installed in the manual's section 1. Skipped,
# with a note, where help2man or gzip is missing or the program cannot run here (a cross
# build).
function(tq_man_pages target)
  find_program(TQ_HELP2MAN help2man)
  find_program(TQ_GZIP gzip)
  if(CMAKE_CROSSCOMPILING OR NOT TQ_HELP2MAN OR NOT TQ_GZIP)
    message(STATUS "No manual pages: help2man or gzip not found, or a cross build")
    return()
  endif()
  set(folder ${CMAKE_BINARY_DIR}/man)
  set(names thunderquill)
  foreach(command ${ARGN})
    list(APPEND names thunderquill-${command})
  endforeach()
  string(REPLACE ";" "," all_names "${names}")
  set(pages "")
  foreach(command "" ${ARGN})
    if(command STREQUAL "")
      set(name thunderquill)
    else()
      set(name thunderquill-${command})
    endif()
    add_custom_command(OUTPUT ${folder}/${name}.1.gz
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DCOMMAND=${command}
              -DPAGES=${all_names} -DDOCDIR=${TQ_INSTALL_DOCDIR} -DHELP2MAN=${TQ_HELP2MAN}
              -DGZIP=${TQ_GZIP} -DVERSION=${PROJECT_VERSION} -DOUTPUT=${folder}/${name}.1.gz
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page ${name}(1)"
      VERBATIM)
    list(APPEND pages ${folder}/${name}.1.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
