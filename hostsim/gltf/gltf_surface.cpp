#include "gltf_surface.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "lwob_file.h"

namespace tqhost {

SurfaceLook SurfaceLookOf(std::string_view surfChunk) {
  SurfaceLook look;
  bool floatLevel = false;
  for (const SurfaceSubChunk& sub : SurfaceSubChunks(surfChunk)) {
    if (sub.id == "COLR" && sub.data.size() >= 3) {
      for (std::size_t i = 0; i < 3; ++i) look.color[i] = std::uint8_t(sub.data[i]) / 255.0;
    } else if (sub.id == "LUMI" && sub.data.size() >= 2 && !floatLevel) {
      look.luminosity = LwobU16(sub.data.data()) / 256.0;
    } else if (sub.id == "VLUM" && sub.data.size() >= 4) {
      const float level = std::bit_cast<float>(LwobU32(sub.data.data()));
      // A level that is no finite number, or below zero, says nothing a viewer can show.
      if (std::isfinite(level) && level >= 0.0f) {
        look.luminosity = level;
        floatLevel = true;
      }
    }
  }
  return look;
}

}  // namespace tqhost
