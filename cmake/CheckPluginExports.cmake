# cmake -DOBJDUMP=<MinGW objdump> -DPLUGIN=<module.p> [-DIMPORTS=<folder>] -P CheckPluginExports.cmake
# Fails unless the Windows module exports exactly _mod_descrip and every function it imports
# is one that the oldest supported Windows exports: the module may import only from the DLLs
# with a list in IMPORTS (default: cmake/windows-imports/, <DLL>.txt, one name a line, #
# comments), and only the names listed there.
# A module that fails is removed, so that the failed link is not taken for a finished one.
cmake_minimum_required(VERSION 3.25)
function(fail)
  file(REMOVE ${PLUGIN})
  message(FATAL_ERROR ${ARGN})
endfunction()
if(NOT IMPORTS)
  set(IMPORTS ${CMAKE_CURRENT_LIST_DIR}/windows-imports)
endif()
execute_process(COMMAND ${OBJDUMP} -p ${PLUGIN} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("${OBJDUMP} -p ${PLUGIN} failed")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
list(TRANSFORM entries REPLACE "\\[ *[0-9]+\\] " "")
if(NOT entries STREQUAL "_mod_descrip")
  fail("${PLUGIN} exports [${entries}], not just _mod_descrip")
endif()

# The lists, by upper-case DLL name.
file(GLOB lists ${IMPORTS}/*.txt)
set(known_dlls "")
foreach(list_file IN LISTS lists)
  get_filename_component(dll ${list_file} NAME_WLE)
  string(TOUPPER "${dll}" upper)
  file(STRINGS ${list_file} names REGEX "^[^#]")
  set(allowed_${upper} ${names})
  list(APPEND known_dlls ${upper})
endforeach()

# objdump -p lists each DLL's imports after its "DLL Name:" line, one "<vma> <hint> <name>"
# line each, up to a blank line.
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(dlls "")
set(unknown "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: ([^ \t]+)")
    set(dll "${CMAKE_MATCH_1}")
    string(TOUPPER "${dll}" upper)
    list(APPEND dlls ${dll})
    if(NOT upper IN_LIST known_dlls)
      fail("${PLUGIN} needs ${dll}, which the supported Windows need not have "
                          "(no list in ${IMPORTS})")
    endif()
  elseif(line MATCHES "^[ \t]*$")
    set(dll "")
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+  ([^ \t]+)")
    if(NOT CMAKE_MATCH_1 IN_LIST allowed_${upper})
      list(APPEND unknown "${dll}!${CMAKE_MATCH_1}")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+ *$")
    list(APPEND unknown "${dll}!(by ordinal)")
  endif()
endforeach()
if(unknown)
  list(JOIN unknown ", " unknown)
  fail("${PLUGIN} imports what the oldest supported Windows does not export "
                      "(not in ${IMPORTS}): ${unknown}")
endif()
message(STATUS "${PLUGIN}: exports _mod_descrip; imports from ${dlls}, all on the oldest supported Windows")
