/*
 * Formats the first COLR sub-chunk of at least three bytes as text: 0, 128, 255 give "#0080ff".
 */
#include "surface_color.h"

#include <cstdint>
#include <cstdio>

#include "lwob_file.h"

namespace tqhost {

std::string SurfaceColor(std::string_view chunk) {
  for (const SurfaceSubChunk& sub : SurfaceSubChunks(chunk)) {
    if (sub.id != "COLR" || sub.data.size() < 3) continue;
    char buf[8];
    // Through uint8_t first, as a negative char would widen to eight hex digits and overrun the
    // seven characters buf has room for.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(std::uint8_t(sub.data[0])),
                  unsigned(std::uint8_t(sub.data[1])), unsigned(std::uint8_t(sub.data[2])));
    return buf;
  }
  return {};
}

}  // namespace tqhost
