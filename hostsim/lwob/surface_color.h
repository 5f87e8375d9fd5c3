// The colour of a surface as an object file gives it: the COLR sub-chunk of its SURF chunk,
// which the previews and the designer's scene view draw its polygons in.
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

// Lines drawn in a surface's own colour when it has none.
inline constexpr const char* kDefaultBoltColor = "#9ec5ff";

// "#rrggbb" from the COLR sub-chunk of a SURF chunk's data; empty when it has none.
std::string SurfaceColor(std::string_view surfChunk);

}  // namespace tqhost
