# add_plugin(<name> SOURCES ... [LIBRARIES ...])
# Makes a host plug-in module: a shared library named <name>.p that exports
# exactly one symbol, _mod_descrip, and links the geometry core statically.
function(add_plugin name)
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".p"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE tq_core ${PLUGIN_LIBRARIES} tq_warnings)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(script ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map)
    target_link_options(${name} PRIVATE "-Wl,--version-script=${script}" -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  elseif(WIN32)
    # The .def file names the one export; every build then checks the export and import tables.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.def
                                   $<TARGET_OBJECTS:tq_winxp_compat>)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPLUGIN=$<TARGET_FILE:${name}>
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckPluginExports.cmake
      VERBATIM)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${TQ_INSTALL_MODULEDIR})
endfunction()
