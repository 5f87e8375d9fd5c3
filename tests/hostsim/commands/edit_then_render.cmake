# thunderquill edit on a scene, then thunderquill render on the scene it saved: the rendered
# frames must follow the edits. Run by ctest with THUNDERQUILL, WORK and SOURCE set.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
configure_file(${SOURCE}/e2e.scene ${WORK}/e2e.scene COPYONLY)

function(run expected)
  execute_process(COMMAND ${THUNDERQUILL} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "thunderquill ${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find '${what}' in:\n${text}")
  endif()
endfunction()

# A script that names a row that is not there stops with its line; nothing is saved.
run(2 edit e2e.scene --object Cloud --script ${SOURCE}/e2e_bad_script.txt --save bad.scene)
expect_in("${output}" "e2e_bad_script.txt:3: the list 'Targets' has no row 'Nobody'")
if(EXISTS ${WORK}/bad.scene)
  message(FATAL_ERROR "a stopped script saved the scene")
endif()

# A script over the size limit is refused as such, on its line 1.
string(REPEAT "#\n" 524289 comments)
file(WRITE ${WORK}/huge_script.txt "${comments}")
run(2 edit e2e.scene --object Cloud --script huge_script.txt --save bad.scene)
expect_in("${output}" "huge_script.txt:1: the script is larger than 1048576 bytes")

# Before editing, the cloud strikes nothing.
run(0 render e2e.scene --out before)
expect_in("${output}" "rendered 6 frames of 1 object to before: 6 files, 0 bolts")

run(0 edit e2e.scene --object Cloud --script ${SOURCE}/e2e_script.txt --save saved.scene)
# The expected warning is listed with every other message box, on stderr.
expect_in("${errors}" "message box 'Set Target Parameters': 'Please enter an integer between 0 and 32.'")
file(READ ${WORK}/saved.scene saved)
expect_in("${saved}" "Name edited.lwo")
expect_in("${saved}" "  Target @Ball\n    SegLen 1.000000")
expect_in("${saved}" "  Target @Rod\n    SegLen 0.500000\n    Twist 0.300000\n    Branches 3")
# Frames 1 to 3 of the rod cleared: byte 0 is 11110001.
expect_in("${saved}" "    Strike 0 241")
file(READ ${WORK}/out/rod.env envelope)
string(REPLACE "\r" "" envelope "${envelope}")
# Frames 4 to 6 struck: level 0 up to frame 3, 1 from 4 to 6, down again at 7.
if(NOT envelope STREQUAL
   "LWEN\n1\n1\n5\n0\n0 1 0 0 0\n0\n3 1 0 0 0\n1\n4 1 0 0 0\n1\n6 1 0 0 0\n0\n7 1 0 0 0\n")
  message(FATAL_ERROR "unexpected envelope:\n${envelope}")
endif()

# The edited scene: the ball on every frame, the rod from frame 4 on.
run(0 render saved.scene --out after)
expect_in("${output}" "rendered 6 frames of 1 object to after: 6 files, 9 bolts")
run(0 render saved.scene --frames 1-3 --out early)
expect_in("${output}" "rendered 3 frames of 1 object to early: 3 files, 3 bolts")
run(0 render saved.scene --frames 4-6 --out late)
expect_in("${output}" "rendered 3 frames of 1 object to late: 3 files, 6 bolts")
file(SIZE ${WORK}/early/Cloud.0001.lwo early_size)
file(SIZE ${WORK}/late/Cloud.0004.lwo late_size)
if(NOT late_size GREATER early_size)
  message(FATAL_ERROR "frame 4 (${late_size} bytes) should hold more than frame 1 (${early_size})")
endif()

# Without --save or --in-place nothing is written: the scene is never overwritten unasked.
file(READ ${WORK}/e2e.scene original)
run(2 edit e2e.scene --object Cloud --script ${SOURCE}/e2e_script.txt)
expect_in("${output}" "--save OUT, or --in-place to overwrite e2e.scene")
file(READ ${WORK}/e2e.scene unchanged)
if(NOT unchanged STREQUAL original)
  message(FATAL_ERROR "edit without --save or --in-place changed the scene")
endif()

# --in-place saves over the scene; only the cloud's block changes, the comment stays.
run(0 edit e2e.scene --object Cloud --script ${SOURCE}/e2e_script.txt --in-place)
file(READ ${WORK}/e2e.scene inplace)
expect_in("${inplace}" "Name edited.lwo")
expect_in("${inplace}" "\n# The targets.   (kept as written, spacing too)\nObject Ball\n  Key 1 5 0 0\n")

# --attach gives the rod the plug-in; the script makes it strike the ball on every frame.
run(0 edit e2e.scene --object Rod --attach --script ${SOURCE}/e2e_attach_script.txt --in-place)
file(READ ${WORK}/e2e.scene attached)
expect_in("${attached}" "Object Rod\n  Key 1 -5 0 0\n  Plugin ObjReplacementHandler Thunderquill\nVersion 1\nStrikeMode 0\nName rod.lwo\n  Target @Ball\n")
run(0 render e2e.scene --out attached)
expect_in("${output}" "rendered 6 frames of 2 objects to attached: 12 files, 15 bolts")

# --detach takes it away again: the file is as it was before --attach.
run(0 edit e2e.scene --object Rod --detach --in-place)
file(READ ${WORK}/e2e.scene detached)
if(NOT detached STREQUAL inplace)
  message(FATAL_ERROR "--detach left:\n${detached}\ninstead of:\n${inplace}")
endif()
