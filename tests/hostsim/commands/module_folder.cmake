# thunderquill finds its modules beside itself, or in the folder --modules or
# THUNDERQUILL_MODULES names and only there; --version names the folder used. Run by ctest
# with PROGRAM (the built program), MODULES (the folder the modules were built in), EMULATOR
# (what runs PROGRAM, or empty), WORK and SOURCE set.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/alone ${WORK}/empty)
get_filename_component(name ${PROGRAM} NAME)
# The program by itself, with no module beside it.
file(COPY ${PROGRAM} DESTINATION ${WORK}/alone)
set(alone ${EMULATOR} ${WORK}/alone/${name})
configure_file(${SOURCE}/e2e.scene ${WORK}/e2e.scene COPYONLY)

function(run expected)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  string(REPLACE "\r" "" output "${out}${err}")
  string(REPLACE "\\" "/" output "${output}")
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find '${what}' in:\n${text}")
  endif()
endfunction()

set(rendered "rendered 6 frames of 1 object to out: 6 files")

# Alone it has no modules, and says so.
run(1 ${alone} render e2e.scene --out out)
expect_in("${output}" "module not found:")
expect_in("${output}" "zarqi_lw.p")
run(1 ${alone} --version)
expect_in("${output}" "no zarqi_lw.p in")
expect_in("${output}" "--modules DIR names another folder")

# --modules DIR, as an option or with its value after "=", and the variable.
run(0 ${alone} --modules ${MODULES} render e2e.scene --out out)
expect_in("${output}" "${rendered}")
run(0 ${alone} --modules=${MODULES} bolt --points "0 0 0, 1 0 0, 2 1 0" --out bolt.lwo)
run(0 ${CMAKE_COMMAND} -E env THUNDERQUILL_MODULES=${MODULES} ${alone} render e2e.scene --out out)
expect_in("${output}" "${rendered}")
run(0 ${CMAKE_COMMAND} -E env THUNDERQUILL_MODULES=${MODULES} ${alone} --version)
expect_in("${output}" "zarqi_lw.p from ")
expect_in("${output}" "(THUNDERQUILL_MODULES)")

# A relative folder still holds after the command enters its working folder.
file(RELATIVE_PATH relative ${WORK} ${MODULES})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
run(0 ${alone} --modules ${relative} render e2e.scene --out out --workdir elsewhere)
expect_in("${output}" "${rendered}")

# A named folder is the only place looked in: the modules beside the built program are not
# loaded instead.
run(1 ${EMULATOR} ${PROGRAM} --modules ${WORK}/empty render e2e.scene --out out)
expect_in("${output}" "module not found: ")
expect_in("${output}" "empty/zarqi_lw.p")
run(2 ${EMULATOR} ${PROGRAM} --modules)
expect_in("${output}" "--modules needs a folder")

# Beside itself without being told.
run(0 ${EMULATOR} ${PROGRAM} --version)
expect_in("${output}" "(beside the program)")
