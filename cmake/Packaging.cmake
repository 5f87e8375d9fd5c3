# What an install holds besides the program and the modules, and the release archives made
# from it with CPack: thunderquill-<version>-Linux-<arch>.tar.gz and .deb, and
# thunderquill-<version>-win32-<arch>.zip for each Windows build. `cpack` in a build folder
# (the package presets) makes them; tools/check-archives.sh checks them. The .deb installs
# under /usr, the other archives hold the layout relative to their top folder.
install(FILES README.md LICENSE DESTINATION ${TQ_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${TQ_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY examples/ DESTINATION ${TQ_INSTALL_EXAMPLEDIR}
        PATTERN "*.py" EXCLUDE)
if(WIN32)
  # With CR LF, so that the Notepad of the host's Windows shows its lines.
  configure_file(packaging/ADDING-THE-PLUG-INS.txt ${CMAKE_BINARY_DIR}/ADDING-THE-PLUG-INS.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/ADDING-THE-PLUG-INS.txt DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME thunderquill)
set(CPACK_PACKAGE_VENDOR Thunderquill)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Lightning-effects plug-ins for LightWave 3D and the host that drives them")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
if(WIN32)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(arch x86)
  else()
    set(arch x64)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME thunderquill-${PROJECT_VERSION}-windows-${arch})
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME
      thunderquill-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Thunderquill developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The archive unpacks into one folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
