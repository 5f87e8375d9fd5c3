/*
 * Forwards every sink call straight to the matching function pointer of the host's import
 * structure, which also supplies the data pointer; nothing is buffered or checked on the way.
 */
#include "import_sink.h"

namespace tq {

void ImportSink::Begin() {
  import_.begin(import_.data, nullptr);
}

void ImportSink::End() {
  import_.done(import_.data);
}

void ImportSink::ExpectPoints(std::int32_t count) {
  import_.numPoints(import_.data, count);
}

void ImportSink::AddPoints(std::int32_t count, const float* xyz) {
  import_.points(import_.data, count, xyz);
}

std::int32_t ImportSink::SurfaceIndex(const char* name, bool& isNew) {
  // Starts at 0, so a surface counts as new only when the host writes a nonzero value here.
  std::int32_t firstTime = 0;
  const std::int32_t index = import_.surfIndex(import_.data, name, &firstTime);
  isNew = firstTime != 0;
  return index;
}

void ImportSink::AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                            const std::uint16_t* vertices) {
  import_.polygon(import_.data, vertexCount, surface, flags, vertices);
}

void ImportSink::AddSurfaceData(const char* name, std::int32_t byteCount,
                                const unsigned char* bytes) {
  import_.surfData(import_.data, name, byteCount, bytes);
}

}  // namespace tq
