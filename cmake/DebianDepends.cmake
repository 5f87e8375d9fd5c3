# Read by cpack for each of its generators (CPACK_PROJECT_CONFIG_FILE). For the .deb, sets
# Depends to what dpkg-shlibdeps finds the program and the modules (CPACK_TQ_DEPENDS_FILES)
# need, as CPack's own scan would, without the ldconfig calls that scan adds.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# dpkg-shlibdeps reads the package's name from debian/control in the folder it runs in.
file(MAKE_DIRECTORY ${CPACK_TQ_DEPENDS_FOLDER}/debian)
file(WRITE ${CPACK_TQ_DEPENDS_FOLDER}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O ${CPACK_TQ_DEPENDS_FILES}
                WORKING_DIRECTORY ${CPACK_TQ_DEPENDS_FOLDER}
                OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies: ${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
