// GeometrySink: where an emitted bolt goes, as points, polygons and surfaces. The operations
// follow the host's object-import callbacks one for one. Point numbers given to AddPolygon
// count from the first point of the current bolt; a sink holding several bolts offsets them.
//
// SurfaceBlock: a surface description taken from a surface file: a name of at most 63
// characters, a byte count and the bytes (owned; none when the count is below 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tq {

class GeometrySink {
 public:
  virtual ~GeometrySink() = default;
  virtual void Begin() = 0;
  virtual void End() = 0;
  virtual void ExpectPoints(std::int32_t count) = 0;
  // count points of three floats each (x, y, z).
  virtual void AddPoints(std::int32_t count, const float* xyz) = 0;
  // 1-based surface number; isNew reports whether the sink has not seen the name before.
  virtual std::int32_t SurfaceIndex(const char* name, bool& isNew) = 0;
  // flags 1: a curve through a whole chain; 0: an ordinary polygon.
  virtual void AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                          const std::uint16_t* vertices) = 0;
  virtual void AddSurfaceData(const char* name, std::int32_t byteCount,
                              const unsigned char* bytes) = 0;

  // Runs of the calls above, so an emitter need not make one virtual call per point or
  // segment. Each stands for exactly the calls its default makes; a sink that takes a run at
  // once overrides it and must end up as if those calls had been made.
  // count points, each as its own AddPoints of one point.
  virtual void AddPointsEach(std::int32_t count, const float* xyz) {
    for (std::int32_t i = 0; i < count; ++i) AddPoints(1, xyz + 3 * std::size_t(i));
  }
  // The two-point polygons (flags 0) joining points first to first + pointCount - 1 in
  // turn: (first, first + 1), (first + 1, first + 2) and so on, each as its own AddPolygon.
  virtual void AddChainSegments(std::int32_t first, std::int32_t pointCount, std::int32_t surface) {
    for (std::int32_t i = 0; i + 1 < pointCount; ++i) {
      const std::uint16_t v[2] = {std::uint16_t(first + i), std::uint16_t(first + i + 1)};
      AddPolygon(2, surface, 0, v);
    }
  }
};

struct SurfaceBlock {
  char name[64] = {};
  std::int32_t byteCount = 0;
  std::vector<unsigned char> bytes;
};

}  // namespace tq
