// LwobBuilder: the geometry sink that collects the bolts of one frame in memory and writes
// them as one LightWave object file (IFF "FORM" of type "LWOB": PNTS, and when there is at
// least one polygon SRFS, POLS and one SURF per surface).
//
// Point numbers given to AddPolygon count from the first point of the current bolt; the
// builder adds the number of points that existed when that bolt began. Point numbers are
// 16-bit, so an object holds at most kMaxObjectPoints points: callers check fits() before
// emitting a bolt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry_sink.h"

namespace tq {

inline constexpr std::int64_t kMaxObjectPoints = 65536;

class LwobBuilder final : public GeometrySink {
 public:
  explicit LwobBuilder(std::string fileName) : fileName_(std::move(fileName)) {}

  void Begin() override {}
  void End() override { indexBase_ = std::uint32_t(points_.size() / 3); }
  // Only makes room: the file does not depend on it.
  void ExpectPoints(std::int32_t count) override;
  void AddPoints(std::int32_t count, const float* xyz) override;
  // The 1-based position of the first surface of that exact name, reported as known; else
  // the surface count plus 1, reported new, without storing anything.
  std::int32_t SurfaceIndex(const char* name, bool& isNew) override;
  // Flags are ignored: every polygon is written the same way.
  void AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                  const std::uint16_t* vertices) override;
  void AddSurfaceData(const char* name, std::int32_t byteCount,
                      const unsigned char* bytes) override;

  std::int64_t pointCount() const { return std::int64_t(points_.size() / 3); }
  // True when `more` further points still get point numbers of their own.
  bool fits(std::int64_t more) const {
    return more >= 0 && pointCount() + more <= kMaxObjectPoints;
  }

  // The object file as it would be written.
  std::string objectBytes() const;
  // Writes the object file under the builder's name (replacing an old one only when the
  // write is complete) and frees everything held. False when nothing was written.
  bool Finish();

 private:
  struct Surface {
    std::string name;
    std::vector<unsigned char> bytes;
  };

  std::string fileName_;
  std::uint32_t indexBase_ = 0;
  std::vector<float> points_;  // x, y, z of each point
  // Per polygon: vertex count, vertex numbers (base added), surface number.
  std::vector<std::uint16_t> polygons_;
  std::size_t polygonCount_ = 0;
  std::vector<Surface> surfaces_;
};

}  // namespace tq
