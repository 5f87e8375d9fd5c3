# nlohmann-json, the header-only JSON library of the replacement host's reports (Debian's
# nlohmann-json3-dev), as the target nlohmann_json::nlohmann_json. A cross build cannot search
# the build machine's /usr/include, so it takes a copy of just those headers from there.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  return()
endif()
set(TQ_NLOHMANN_JSON_HEADERS /usr/include/nlohmann CACHE PATH
    "nlohmann-json headers (nlohmann-json3-dev)")
if(NOT EXISTS ${TQ_NLOHMANN_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR
    "nlohmann-json headers not found in ${TQ_NLOHMANN_JSON_HEADERS} (install nlohmann-json3-dev)")
endif()
file(COPY ${TQ_NLOHMANN_JSON_HEADERS}/ DESTINATION ${CMAKE_BINARY_DIR}/nlohmann_json/nlohmann)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${CMAKE_BINARY_DIR}/nlohmann_json)
