# Installs the build into a fresh prefix and uses it as a user would: the program finds its
# modules in the install layout, renders the installed example in a folder of the user's, and
# its manual pages open with man, with a line for each usage and the other pages named. Run
# by ctest with BUILD, WORK and MAN_PAGES (ON or OFF) set.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

function(run expected)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/user
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find '${what}' in:\n${text}")
  endif()
endfunction()

foreach(file bin/thunderquill share/doc/thunderquill/README.md share/doc/thunderquill/LICENSE
             share/doc/thunderquill/docs/file-formats.md
             share/thunderquill/examples/storm.scene)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(GLOB modules ${prefix}/lib*/thunderquill/zarqi_*.p)
list(LENGTH modules count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the two modules in lib/thunderquill/, found [${modules}]")
endif()
# Nothing else beside the program: it must find the modules where they were installed.
file(GLOB beside ${prefix}/bin/*)
if(NOT beside STREQUAL "${prefix}/bin/thunderquill")
  message(FATAL_ERROR "bin/ holds more than the program: ${beside}")
endif()

file(MAKE_DIRECTORY ${WORK}/user)
file(COPY ${prefix}/share/thunderquill/examples DESTINATION ${WORK}/user)
run(0 ${prefix}/bin/thunderquill --version)
expect_in("${output}" "(install layout)")
run(0 ${prefix}/bin/thunderquill render examples/storm.scene --frames 1-4 --preview)
expect_in("${output}" "rendered 4 frames of 3 objects to render: 12 files")
expect_in("${output}" "previews: 4 pictures and render/index.html")
run(0 ${prefix}/bin/thunderquill load examples/fork.tqo --out fork.lwo)
if(NOT EXISTS ${WORK}/user/fork.lwo)
  message(FATAL_ERROR "load wrote no fork.lwo")
endif()

if(MAN_PAGES)
  # Gzipped, as Debian installs pages; each names the others and the format documents.
  foreach(page thunderquill thunderquill-render thunderquill-bolt)
    if(NOT EXISTS ${prefix}/share/man/man1/${page}.1.gz)
      message(FATAL_ERROR "the install has no share/man/man1/${page}.1.gz")
    endif()
    run(0 ${CMAKE_COMMAND} -E env MANPATH=${prefix}/share/man MANWIDTH=100
          man -P cat ${page})
    expect_in("${output}" "${page}")
    expect_in("${output}" "SEE ALSO")
    expect_in("${output}" "scene-format.md")
    set(text_${page} "${output}")
  endforeach()
  expect_in("${text_thunderquill-bolt}" "--points")
  expect_in("${text_thunderquill-bolt}" "thunderquill(1),")
  # Each usage line of the help is a line of its own.
  expect_in("${text_thunderquill}" "SYNOPSIS
       thunderquill [--modules DIR] COMMAND [ARGS]
       thunderquill help [COMMAND]
       thunderquill --version
")
  expect_in("${text_thunderquill}" "thunderquill-render(1)")
endif()
