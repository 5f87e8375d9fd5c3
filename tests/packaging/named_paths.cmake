# Runs tools/check-named-paths.py on each archive's texts against its list in
# packaging/contents/, then on made-up texts: one naming paths the archive lacks must fail
# and name them, one naming only what a run makes or the source tree holds must pass. Run by
# ctest with SOURCE, PYTHON and WORK set.
set(check ${SOURCE}/tools/check-named-paths.py)
set(lists ${SOURCE}/packaging/contents)
file(GLOB docs RELATIVE ${SOURCE} ${SOURCE}/docs/*.md)

# check(<expected exit> <list> <folder> <text>...): output in `output`.
function(check expected list folder)
  execute_process(COMMAND ${PYTHON} ${check} ${list} "${folder}" ${ARGN}
                  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "check-named-paths ${list} '${folder}' ${ARGN}: exit ${rc}, "
                        "expected ${expected}\n${err}")
  endif()
  set(output "${err}" PARENT_SCOPE)
endfunction()

check(0 ${lists}/windows.zip.txt "" packaging/ADDING-THE-PLUG-INS.txt README.md ${docs})
check(0 ${lists}/linux-tar.gz.txt share/doc/thunderquill README.md ${docs})
check(0 ${lists}/linux-deb.txt usr/share/doc/thunderquill README.md ${docs})

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/wrong.txt
  "See docs\\docs\\file-formats.md for the files,\r\n"
  "and examples/missing.scene, or the examples\\surfaces\\blue.srf surface.\r\n")
check(1 ${lists}/windows.zip.txt "" ${WORK}/wrong.txt)
foreach(named "wrong.txt:1: names docs\\docs\\file-formats.md"
              "wrong.txt:2: names examples/missing.scene")
  string(FIND "${output}" "${named}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${named}' among:\n${output}")
  endif()
endforeach()
if(output MATCHES "blue.srf")
  message(FATAL_ERROR "a path the archive holds was reported:\n${output}")
endif()

file(WRITE ${WORK}/right.txt
  "A run writes render\\index.html and default.tqo; hostsim/commands/ holds main.\n"
  "docs\\ and examples\\ and docs/dialogs/ are folders of the archive.\n")
check(0 ${lists}/windows.zip.txt "" ${WORK}/right.txt)
