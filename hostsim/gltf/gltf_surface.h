// How a surface of an object file looks in glTF, from the sub-chunks of its SURF chunk that
// say how a bolt looks: COLR (red, green, blue, 0: bytes) and its luminosity, LUMI (16-bit,
// 256 = 100%) or VLUM (a 32-bit float, 1 = 100%), VLUM winning when both are there. A surface
// without COLR is white, as the host's "Default" is. Without a luminosity a bolt glows fully:
// lightning emits.
#pragma once

#include <array>
#include <string_view>

namespace tqhost {

struct SurfaceLook {
  std::array<double, 3> color{1.0, 1.0, 1.0};  // each byte over 255
  double luminosity = 1.0;                     // 1 = 100%
};

SurfaceLook SurfaceLookOf(std::string_view surfChunk);

}  // namespace tqhost
