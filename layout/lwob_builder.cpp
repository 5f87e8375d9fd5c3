#include "lwob_builder.h"

#include <bit>
#include <cstring>

#include "big_endian.h"
#include "file_io.h"
#include "iff_writer.h"

namespace tq {

namespace {

// Room handed back for the next frame is kept only up to this many bytes per buffer. A frame
// holds at most 65536 points (768 KiB of point words, and about 512 KiB of polygon words as
// two-point segments), so every ordinary frame's room is kept; a frame grown beyond that,
// by a large surface description or long polygons, is let go, so that one such frame does
// not hold its memory for the rest of the session.
constexpr std::size_t kKeptBytes = std::size_t(4) << 20;

// Room for more elements, growing geometrically so that many small bolts stay linear.
template <class T>
void MakeRoom(std::vector<T>& v, std::size_t more) {
  const std::size_t need = v.size() + more;
  if (need > v.capacity()) v.reserve(need > 2 * v.capacity() ? need : 2 * v.capacity());
}

// Keeps the larger room within the bound in `to`, emptied, and frees the other.
template <class Buffer>
void HandBack(Buffer& from, Buffer& to) {
  from.clear();
  if (from.capacity() > to.capacity() &&
      from.capacity() * sizeof(typename Buffer::value_type) <= kKeptBytes)
    from.swap(to);
  Buffer().swap(from);
}

std::uint32_t FileWord(float v) {
  return BigEndianU32(std::bit_cast<std::uint32_t>(v));
}

// A name with its terminator, and one more zero so that every name takes an even count.
std::size_t SrfsBytes(const std::string& name) {
  return (name.size() + 2) & ~std::size_t(1);
}

}  // namespace

LwobBuilder::LwobBuilder(std::string fileName, LwobBuffers* reuse)
    : fileName_(std::move(fileName)), reuse_(reuse) {
  if (!reuse_) return;
  points_.swap(reuse_->points);
  polygons_.swap(reuse_->polygons);
  file_.swap(reuse_->file);
  points_.clear();
  polygons_.clear();
  file_.clear();
}

LwobBuilder::~LwobBuilder() {
  release();
}

void LwobBuilder::ExpectPoints(std::int32_t count) {
  if (count <= 0) return;
  MakeRoom(points_, 3 * std::size_t(count));
  // A bolt's two-point segments take four numbers per point.
  MakeRoom(polygons_, 4 * std::size_t(count));
}

void LwobBuilder::AddPoints(std::int32_t count, const float* xyz) {
  if (count <= 0 || !xyz) return;
  const std::size_t n = 3 * std::size_t(count);
  const std::size_t at = points_.size();
  points_.resize(at + n);
  std::uint32_t* out = points_.data() + at;
  for (std::size_t i = 0; i < n; ++i) out[i] = FileWord(xyz[i]);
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
  const std::size_t at = polygons_.size();
  polygons_.resize(at + std::size_t(vertexCount) + 2);
  std::uint16_t* out = polygons_.data() + at;
  out[0] = BigEndianU16(std::uint16_t(vertexCount));
  for (std::int32_t i = 0; i < vertexCount; ++i)
    out[1 + i] = BigEndianU16(std::uint16_t(vertices[i] + indexBase_));
  out[1 + vertexCount] = BigEndianU16(std::uint16_t(surface));
  ++polygonCount_;
}

void LwobBuilder::AddChainSegments(std::int32_t first, std::int32_t pointCount,
                                   std::int32_t surface) {
  if (pointCount < 2) return;
  const std::size_t segments = std::size_t(pointCount - 1);
  const std::size_t at = polygons_.size();
  polygons_.resize(at + 4 * segments);
  std::uint16_t* out = polygons_.data() + at;
  const std::uint16_t two = BigEndianU16(2);
  const std::uint16_t surfaceWord = BigEndianU16(std::uint16_t(surface));
  // Point numbers in 16 bits, base added, as AddPolygon computes them.
  const std::uint32_t from = std::uint32_t(first) + indexBase_;
  for (std::size_t i = 0; i < segments; ++i, out += 4) {
    out[0] = two;
    out[1] = BigEndianU16(std::uint16_t(from + i));
    out[2] = BigEndianU16(std::uint16_t(from + i + 1));
    out[3] = surfaceWord;
  }
  polygonCount_ += segments;
}

void LwobBuilder::AddSurfaceData(const char* name, std::int32_t byteCount,
                                 const unsigned char* bytes) {
  Surface s;
  s.name = name ? name : "";
  if (byteCount > 0 && bytes) s.bytes.assign(bytes, bytes + byteCount);
  surfaces_.push_back(std::move(s));
}

std::size_t LwobBuilder::fileSize() const {
  std::size_t size = 12 + 8 + sizeof(std::uint32_t) * points_.size();
  if (polygonCount_ > 0) {
    size += 8 + 8 + sizeof(std::uint16_t) * polygons_.size();
    for (const Surface& s : surfaces_)
      size += SrfsBytes(s.name) + 8 + ((s.bytes.size() + 1) & ~std::size_t(1));
  }
  return size;
}

// The whole file in one pass over what is held: points and polygons are already in file
// order, so each chunk is one copy.
std::string LwobBuilder::build(std::string storage) const {
  IffWriter w(std::move(storage));
  w.reserve(fileSize());
  w.OpenForm("LWOB");
  w.BeginChunk("PNTS");
  w.WriteBytes(points_.data(), sizeof(std::uint32_t) * points_.size());
  w.EndChunk();
  if (polygonCount_ > 0) {
    w.BeginChunk("SRFS");
    static const char kZeros[2] = {0, 0};
    for (const Surface& s : surfaces_) {
      w.WriteBytes(s.name.data(), s.name.size());
      w.WriteBytes(kZeros, SrfsBytes(s.name) - s.name.size());
    }
    w.EndChunk();
    w.BeginChunk("POLS");
    w.WriteBytes(polygons_.data(), sizeof(std::uint16_t) * polygons_.size());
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

std::string LwobBuilder::objectBytes() const {
  return build(std::string());
}

bool LwobBuilder::Finish() {
  file_ = build(std::move(file_));
  // Read back by the host at once and rewritten every frame: not worth a flush to disk.
  const bool written = ReplaceFile(fileName_, file_, FileMode::Binary, Flush::NotNow);
  release();
  return written;
}

void LwobBuilder::release() {
  if (reuse_) {
    HandBack(points_, reuse_->points);
    HandBack(polygons_, reuse_->polygons);
    HandBack(file_, reuse_->file);
  } else {
    points_ = {};
    polygons_ = {};
    file_ = {};
  }
  polygonCount_ = 0;
  surfaces_ = {};
  indexBase_ = 0;
}

}  // namespace tq
