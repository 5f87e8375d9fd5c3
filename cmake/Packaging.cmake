# What an install holds besides the program and the modules, and the release archives made
# from it with CPack: thunderquill-<version>-linux-<arch>.tar.gz and .deb, and
# thunderquill-<version>-windows-<arch>.zip for each Windows build. `cpack` in a build folder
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
else()
  # What Debian wants in every package's documentation folder: the copyright in its
  # machine-readable form and the changelog, gzipped without a time stamp. The changelog's
  # latest entry is this version's, or the .deb would say another.
  file(STRINGS packaging/changelog latest LIMIT_COUNT 1)
  if(NOT latest MATCHES "^thunderquill \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with '${latest}': "
                        "add an entry for version ${PROJECT_VERSION}")
  endif()
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
    COMMAND gzip -9nf ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
  install(FILES packaging/copyright ${changelog}.gz DESTINATION ${TQ_INSTALL_DOCDIR})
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
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER
      "Thunderquill developers <maintainers@users.noreply.c-seed-e485cb94.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_PACKAGE_DESCRIPTION
      "Thunderquill makes lightning in LightWave 3D scenes. The Layout plug-in
zarqi_lw.p turns an object into a source of lightning that strikes its
targets with jagged, branching bolts on the frames it chooses; the Modeler
plug-in zarqi_md.p builds a bolt of lines, curves or tapered tubes through
selected points and loads bolt recipe files.

The thunderquill command is a replacement host that loads both plug-ins as
LightWave does: it renders scenes to object files and SVG previews, edits
scenes through the plug-in's dialogs, runs the bolt command and serves a
live 3-D bolt designer.")
  # Depends comes from dpkg-shlibdeps in cmake/DebianDepends.cmake, not from CPack's own
  # scan, which would also make postinst and postrm run ldconfig for the modules in
  # /usr/lib/thunderquill: they are plug-ins that nothing links against.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianDepends.cmake)
  set(CPACK_TQ_DEPENDS_FOLDER ${CMAKE_BINARY_DIR}/packaging/depends)
  set(CPACK_TQ_DEPENDS_FILES ${CMAKE_BINARY_DIR}/bin/thunderquill
      ${CMAKE_BINARY_DIR}/bin/zarqi_lw.p ${CMAKE_BINARY_DIR}/bin/zarqi_md.p)
endif()
# The archive unpacks into one folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
