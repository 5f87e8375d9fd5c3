# tinygltf, the glTF 2.0 library the replacement host writes glTF files with (Debian's
# libtinygltf-dev), as the target tinygltf::tinygltf. Its code is its header, built once
# into the host without image support (hostsim/gltf/tinygltf_build.cpp), so the program needs
# no shared library and a Windows build runs the same code as a Linux one. A cross build
# cannot search the build machine's /usr/include, so every build takes a copy of the header.
set(TQ_TINYGLTF_HEADER /usr/include/tiny_gltf.h CACHE FILEPATH
    "tinygltf header (libtinygltf-dev)")
if(NOT EXISTS ${TQ_TINYGLTF_HEADER})
  message(FATAL_ERROR "tinygltf not found at ${TQ_TINYGLTF_HEADER} (install libtinygltf-dev)")
endif()
file(COPY ${TQ_TINYGLTF_HEADER} DESTINATION ${CMAKE_BINARY_DIR}/tinygltf)
add_library(tinygltf::tinygltf INTERFACE IMPORTED)
target_include_directories(tinygltf::tinygltf SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/tinygltf)
target_compile_definitions(tinygltf::tinygltf INTERFACE
  TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE TINYGLTF_NO_EXTERNAL_IMAGE)
target_link_libraries(tinygltf::tinygltf INTERFACE nlohmann_json::nlohmann_json)
