// The designer's page and the three.js modules it imports, embedded into the program when
// it is built (cmake/EmbedFiles.cmake), so the command serves them wherever it is installed
// and with no network.
#pragma once

#include <cstddef>
#include <string_view>

namespace tqhost {

struct DesignAsset {
  std::string_view path;  // as requested, e.g. "/" or "/three/build/three.module.min.js"
  std::string_view type;  // the media type; every asset is UTF-8 text
  const unsigned char* data;
  std::size_t size;
};

// Null when nothing is served at path.
const DesignAsset* FindDesignAsset(std::string_view path);

}  // namespace tqhost
