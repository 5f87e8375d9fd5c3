// LwobBuilder: the geometry sink that collects the bolts of one frame in memory and writes
// them as one LightWave object file (IFF "FORM" of type "LWOB": PNTS, and when there is at
// least one polygon SRFS, POLS and one SURF per surface).
//
// Point numbers given to AddPolygon count from the first point of the current bolt; the
// builder adds the number of points that existed when that bolt began. Point numbers are
// 16-bit, so an object holds at most kMaxObjectPoints points: callers check fits() before
// emitting a bolt, or give EmitBolt room() as its limit.
//
// Points and polygons are kept as they go into the file (big-endian words), so writing is a
// copy. LwobBuffers is the builder's working memory: a builder given one takes its room and
// hands it back, emptied, when finished or destroyed, so that the next frame reuses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry_sink.h"

namespace tq {

inline constexpr std::int64_t kMaxObjectPoints = 65536;

// Room kept between builders; holds no contents of its own between them.
struct LwobBuffers {
  std::vector<std::uint32_t> points;
  std::vector<std::uint16_t> polygons;
  std::string file;
};

class LwobBuilder final : public GeometrySink {
 public:
  explicit LwobBuilder(std::string fileName, LwobBuffers* reuse = nullptr);
  ~LwobBuilder() override;
  LwobBuilder(const LwobBuilder&) = delete;
  LwobBuilder& operator=(const LwobBuilder&) = delete;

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
  // The runs, taken at once: the same points and polygons as the calls they stand for.
  void AddPointsEach(std::int32_t count, const float* xyz) override { AddPoints(count, xyz); }
  void AddChainSegments(std::int32_t first, std::int32_t pointCount, std::int32_t surface) override;

  std::int64_t pointCount() const { return std::int64_t(points_.size() / 3); }
  // How many more points still get point numbers of their own.
  std::size_t room() const {
    return pointCount() < kMaxObjectPoints ? std::size_t(kMaxObjectPoints - pointCount()) : 0;
  }
  // True when `more` further points still get point numbers of their own.
  bool fits(std::int64_t more) const {
    return more >= 0 && pointCount() + more <= kMaxObjectPoints;
  }

  // The object file as it would be written.
  std::string objectBytes() const;
  // Writes the object file under the builder's name (replacing an old one only when the
  // write is complete) and frees everything held (or hands the room back). False when
  // nothing was written.
  bool Finish();

 private:
  struct Surface {
    std::string name;
    std::vector<unsigned char> bytes;
  };

  std::size_t fileSize() const;
  std::string build(std::string storage) const;
  void release();

  std::string fileName_;
  LwobBuffers* reuse_;
  std::uint32_t indexBase_ = 0;
  // x, y, z of each point, each float's bits in file order.
  std::vector<std::uint32_t> points_;
  // Per polygon, in file order: vertex count, vertex numbers (base added), surface number.
  std::vector<std::uint16_t> polygons_;
  std::size_t polygonCount_ = 0;
  std::vector<Surface> surfaces_;
  std::string file_;  // room for the file's bytes
};

}  // namespace tq
