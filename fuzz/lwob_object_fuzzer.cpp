// The replacement host's LWOB object reader, which takes the object files the Layout module
// writes every frame and those a user hands the Modeler host. Any bytes give an object or a
// message with the object left as it was; an object that was read writes and reads back to
// the same object (surfaces only where there are polygons). The scan without storing agrees.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "check.h"
#include "lwob_file.h"

namespace {

bool Same(const tqhost::LwobObject& a, const tqhost::LwobObject& b) {
  if (a.points.size() != b.points.size() || a.polygons.size() != b.polygons.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i)
    if (std::string_view(reinterpret_cast<const char*>(&a.points[i]), 4) !=
        std::string_view(reinterpret_cast<const char*>(&b.points[i]), 4))
      return false;
  for (std::size_t i = 0; i < a.polygons.size(); ++i) {
    const std::span<const std::uint16_t> va = a.polygonPoints(i);
    const std::span<const std::uint16_t> vb = b.polygonPoints(i);
    if (!std::equal(va.begin(), va.end(), vb.begin(), vb.end()) ||
        a.polygons[i].surface != b.polygons[i].surface)
      return false;
  }
  // The writer gives surfaces only with polygons that can wear them, as the module does.
  if (a.polygons.empty()) return b.surfaceNames.empty() && b.surfaceChunks.empty();
  return a.surfaceNames == b.surfaceNames && a.surfaceChunks == b.surfaceChunks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tqhost::LwobObject object;
  object.points = {1.0f, 2.0f, 3.0f};
  std::string error;
  // The render's scan of a frame file takes and refuses exactly what the reader does.
  tqhost::LwobChunks chunks;
  std::string scanError;
  const bool scanned = tqhost::ScanLwob(bytes, chunks, scanError);
  if (!tqhost::ReadLwob(bytes, object, error)) {
    TQFUZZ_CHECK(!error.empty() && object.points.size() == 3 && object.polygons.empty());
    TQFUZZ_CHECK(!scanned && scanError == error);
    return 0;
  }
  TQFUZZ_CHECK(scanned && chunks.pointCount() == object.pointCount() &&
               chunks.polygonCount == object.polygons.size() &&
               chunks.vertexCount == object.vertices.size());
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    TQFUZZ_CHECK(object.polygonPoints(i).size() == object.polygons[i].count);
    for (const std::uint16_t v : object.polygonPoints(i)) TQFUZZ_CHECK(v < object.pointCount());
  }

  std::string written;
  if (!tqhost::WriteLwob(object, written, error)) return 0;  // e.g. a polygon of no vertices
  tqhost::LwobObject again;
  TQFUZZ_CHECK(tqhost::ReadLwob(written, again, error));
  TQFUZZ_CHECK(Same(object, again));
  return 0;
}
