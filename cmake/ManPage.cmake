# cmake -DPROGRAM=<thunderquill> -DCOMMAND=<sub-command or empty> -DLAUNCHER=<file>
#       -DHELP2MAN=<help2man> -DVERSION=<version> -DOUTPUT=<page.1> -P ManPage.cmake
# Writes one manual page with help2man from LAUNCHER --help; its one-line name is the
# command's summary in "thunderquill --help", so the page says what the program says.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
if(COMMAND)
  string(REGEX MATCH "\n  ${COMMAND} +([^\n]+)" line "${help}")
  set(summary "${CMAKE_MATCH_1}")
else()
  set(summary "the replacement host that loads and drives the Thunderquill plug-in modules")
endif()
if(summary STREQUAL "")
  message(FATAL_ERROR "thunderquill --help lists no command ${COMMAND}")
endif()
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
                        --version-string=${VERSION} --source=Thunderquill "--name=${summary}"
                        --output=${OUTPUT} ${LAUNCHER}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "help2man failed for ${LAUNCHER}")
endif()
