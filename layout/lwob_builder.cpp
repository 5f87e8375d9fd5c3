#include "lwob_builder.h"

#include <cstring>

#include "file_io.h"
#include "iff_writer.h"

namespace tq {

namespace {

// Room for more elements, growing geometrically so that many small bolts stay linear.
template <class T>
void MakeRoom(std::vector<T>& v, std::size_t more) {
  const std::size_t need = v.size() + more;
  if (need > v.capacity()) v.reserve(need > 2 * v.capacity() ? need : 2 * v.capacity());
}

}  // namespace

void LwobBuilder::ExpectPoints(std::int32_t count) {
  if (count <= 0) return;
  MakeRoom(points_, 3 * std::size_t(count));
  // A bolt's two-point segments take four numbers per point.
  MakeRoom(polygons_, 4 * std::size_t(count));
}

void LwobBuilder::AddPoints(std::int32_t count, const float* xyz) {
  if (count <= 0 || !xyz) return;
  if (count == 1) {  // the emitter's case: one point per call
    points_.push_back(xyz[0]);
    points_.push_back(xyz[1]);
    points_.push_back(xyz[2]);
    return;
  }
  points_.insert(points_.end(), xyz, xyz + 3 * std::size_t(count));
}

std::int32_t LwobBuilder::SurfaceIndex(const char* name, bool& isNew) {
  const std::string_view wanted = name ? name : "";
  for (std::size_t i = 0; i < surfaces_.size(); ++i) {
    if (surfaces_[i].name == wanted) {
      isNew = false;
      return std::int32_t(i + 1);
    }
  }
  isNew = true;
  return std::int32_t(surfaces_.size() + 1);
}

void LwobBuilder::AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t,
                             const std::uint16_t* vertices) {
  // A polygon's vertex count is a 16-bit field.
  if (vertexCount < 0 || vertexCount > 0xFFFF || (vertexCount > 0 && !vertices)) return;
  polygons_.push_back(std::uint16_t(vertexCount));
  for (std::int32_t i = 0; i < vertexCount; ++i)
    polygons_.push_back(std::uint16_t(vertices[i] + indexBase_));
  polygons_.push_back(std::uint16_t(surface));
  ++polygonCount_;
}

void LwobBuilder::AddSurfaceData(const char* name, std::int32_t byteCount,
                                 const unsigned char* bytes) {
  Surface s;
  s.name = name ? name : "";
  if (byteCount > 0 && bytes) s.bytes.assign(bytes, bytes + byteCount);
  surfaces_.push_back(std::move(s));
}

std::string LwobBuilder::objectBytes() const {
  IffWriter w;
  std::size_t size = 12 + 8 + 4 * points_.size();
  if (polygonCount_ > 0) {
    size += 16 + 2 * polygons_.size();
    for (const Surface& s : surfaces_) size += s.name.size() + 2 + 9 + s.bytes.size();
  }
  w.reserve(size);
  w.OpenForm("LWOB");
  w.BeginChunk("PNTS");
  w.WriteF32BE(points_.data(), points_.size());
  w.EndChunk();
  if (polygonCount_ > 0) {
    w.BeginChunk("SRFS");
    static const char kZeros[2] = {0, 0};
    for (const Surface& s : surfaces_) {
      w.WriteBytes(s.name.data(), s.name.size());
      // The terminator, and one more zero so that every name takes an even count.
      w.WriteBytes(kZeros, (s.name.size() + 1) % 2 ? 2 : 1);
    }
    w.EndChunk();
    w.BeginChunk("POLS");
    w.WriteU16BE(polygons_.data(), polygons_.size());
    w.EndChunk();
    for (const Surface& s : surfaces_) {
      w.BeginChunk("SURF");
      w.WriteBytes(s.bytes.data(), s.bytes.size());
      w.EndChunk();
    }
  }
  w.CloseForm();
  return w.release();
}

bool LwobBuilder::Finish() {
  // Read back by the host at once and rewritten every frame: not worth a flush to disk.
  const bool written = ReplaceFile(fileName_, objectBytes(), FileMode::Binary, Flush::NotNow);
  points_ = {};
  polygons_ = {};
  polygonCount_ = 0;
  surfaces_ = {};
  indexBase_ = 0;
  return written;
}

}  // namespace tq
