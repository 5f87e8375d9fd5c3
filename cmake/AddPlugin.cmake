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
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION bin)
endfunction()
