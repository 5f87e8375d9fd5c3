# Runs the module check (CHECK) on a copy (PLUGIN) of a fake module (SOURCE) and passes only
# when the check fails saying EXPECTED and removes the module it refused.
file(COPY_FILE ${SOURCE} ${PLUGIN})
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DPLUGIN=${PLUGIN} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\n" " " said "${out}${err}")
string(REGEX REPLACE " +" " " said "${said}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a module it must refuse:\n${said}")
endif()
string(FIND "${said}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check failed without saying '${EXPECTED}':\n${said}")
endif()
if(EXISTS ${PLUGIN})
  message(FATAL_ERROR "the check left the refused module in place")
endif()
