# cmake -DPROGRAM=<thunderquill> -DCOMMAND=<sub-command or empty> -DPAGES=<name,...>
#       -DDOCDIR=<share/doc/thunderquill> -DHELP2MAN=<help2man> -DGZIP=<gzip>
#       -DVERSION=<version> -DOUTPUT=<name.1.gz> -P ManPage.cmake
# Writes one manual page, gzipped as Debian wants it, with help2man from the command's --help,
# so the page says what the program says: its one-line name is the command's summary in
# "thunderquill --help", SYNOPSIS holds the help's usage lines, one per line, and SEE ALSO
# names the other pages (PAGES) and the documents of the formats in DOCDIR.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE overview RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
if(COMMAND)
  string(REGEX MATCH "\n  ${COMMAND} +([^\n]+)" line "${overview}")
  set(summary "${CMAKE_MATCH_1}")
  execute_process(COMMAND ${PROGRAM} ${COMMAND} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${COMMAND} --help failed: ${rc}")
  endif()
else()
  set(summary "the replacement host that loads and drives the Thunderquill plug-in modules")
  set(help "${overview}")
endif()
if(summary STREQUAL "")
  message(FATAL_ERROR "thunderquill --help lists no command ${COMMAND}")
endif()

# The usage block is the help's first paragraph: "usage: " and lines that either start
# another usage with the program's name or carry on the one before.
string(FIND "${help}" "\n\n" end)
if(NOT help MATCHES "^usage: " OR end EQUAL -1)
  message(FATAL_ERROR "the --help of '${COMMAND}' does not start with a usage paragraph")
endif()
math(EXPR length "${end} - 7")
string(SUBSTRING "${help}" 7 ${length} usage)
math(EXPR end "${end} + 2")
string(SUBSTRING "${help}" ${end} -1 description)
string(REGEX REPLACE "\n +(thunderquill )" "\n\\1" usage "${usage}")
string(REGEX REPLACE "\n +" " " usage "${usage}")
string(REPLACE "\n" ";" usages "${usage}")

# In roff, unhyphenated: the program and its sub-command bold, options bold, placeholders in
# italics; "\&" keeps a line that starts with "[" from reading as a section of help2man's
# include file.
set(synopsis ".nh\n")
set(separator "")
foreach(line IN LISTS usages)
  string(REGEX MATCH "^thunderquill( [a-z]+)?" head "${line}")
  string(LENGTH "${head}" at)
  string(SUBSTRING "${line}" ${at} -1 rest)
  string(STRIP "${rest}" rest)
  string(REGEX REPLACE "(^|[ [(|\"])(--?[a-z][a-z-]*)" "\\1\\\\fB\\2\\\\fR" rest "${rest}")
  string(REGEX REPLACE "(^|[ [(|\":])([A-Z][A-Z0-9]*([.=-][A-Za-z]+)*)" "\\1\\\\fI\\2\\\\fR"
         rest "${rest}")
  string(REPLACE "-" "\\-" rest "${rest}")
  string(APPEND synopsis "${separator}.B ${head}\n\\&${rest}\n")
  set(separator ".br\n")
endforeach()

get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(file ${OUTPUT} NAME)
string(REGEX REPLACE "\\.1\\.gz$" "" name "${file}")
set(see_also "")
string(REPLACE "," ";" pages "${PAGES}")
list(REMOVE_ITEM pages ${name})
list(LENGTH pages count)
foreach(page IN LISTS pages)
  math(EXPR count "${count} - 1")
  string(REPLACE "-" "\\-" page "${page}")
  if(count GREATER 0)
    string(APPEND see_also ".BR ${page} (1),\n")
  else()
    string(APPEND see_also ".BR ${page} (1)\n")
  endif()
endforeach()
string(REPLACE "-" "\\-" docdir "${DOCDIR}")
string(APPEND see_also ".PP
The documents installed with the program describe the formats, in
.I ${docdir}/docs/
under the install folder (\\fI/usr/${docdir}/docs/\\fR from the Debian package):
.TP
.I scene\\-format.md
scene files, read by render, edit, dialogs and design \\-\\-scene
.TP
.I dialog\\-script.md
the dialog scripts of edit
.TP
.I file\\-formats.md
every file the modules read and write: object files, bolt recipes, default.tqo, target
settings, surface and envelope files
.TP
.I design.md
the bolt designer's page and HTTP interface
")

# help2man runs a program by the page's name for the help: a script that shows the help
# without its usage paragraph, which the SYNOPSIS above takes the place of.
set(work ${folder}/work)
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/${name}.help "${description}")
file(WRITE ${work}/${name}.h2m "[SYNOPSIS]\n${synopsis}.hy\n\n[SEE ALSO]\n${see_also}")
file(WRITE ${work}/${name} "#!/bin/sh\ncat '${work}/${name}.help'\n")
file(CHMOD ${work}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
                        --version-string=${VERSION} --source=Thunderquill "--name=${summary}"
                        --include=${work}/${name}.h2m --output=${folder}/${name}.1
                        ${work}/${name}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${folder}/${name}.1)
  message(FATAL_ERROR "help2man failed for ${name}")
endif()
# -n: no name or time stamp in the file, so the same page gives the same bytes.
execute_process(COMMAND ${GZIP} -9nf ${folder}/${name}.1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${name}.1")
endif()
