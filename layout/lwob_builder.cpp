#include "lwob_builder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "big_endian.h"
#include "file_io.h"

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

namespace {

// The file goes out in pieces of about this size, so it is never held whole.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Collects big-endian bytes into a piece and hands each full piece to put; after a put
// fails, the rest is dropped.
class PieceWriter {
 public:
  // No more room than the whole file needs: small files are the common case.
  PieceWriter(const std::function<bool(std::string_view)>& put, std::size_t fileBytes) : put_(put) {
    piece_.reserve(std::min(fileBytes, kPieceBytes));
  }

  void id(const char (&four)[5]) { bytes(four, 4); }
  void u32(std::uint32_t v) {
    unsigned char b[4];
    StoreU32BE(b, v);
    bytes(b, 4);
  }
  void bytes(const void* data, std::size_t count) {
    const char* in = static_cast<const char*>(data);
    while (count > 0) {
      const std::size_t n = std::min(count, kPieceBytes - piece_.size());
      piece_.append(in, n);
      in += n;
      count -= n;
      if (piece_.size() == kPieceBytes) flush();
    }
  }
  // Each value converted into the piece directly, a room's worth at a time.
  template <class T, class Store>
  void values(const T* in, std::size_t count, std::size_t width, Store store) {
    while (count > 0) {
      const std::size_t n = std::min(count, (kPieceBytes - piece_.size()) / width);
      const std::size_t at = piece_.size();
      piece_.resize(at + n * width);
      unsigned char* out = reinterpret_cast<unsigned char*>(piece_.data() + at);
      for (std::size_t i = 0; i < n; ++i) store(out + i * width, in[i]);
      in += n;
      count -= n;
      if (kPieceBytes - piece_.size() < width) flush();
    }
  }
  bool finish() {
    flush();
    return ok_;
  }

 private:
  void flush() {
    if (ok_ && !piece_.empty()) ok_ = put_(piece_);
    piece_.clear();
  }

  const std::function<bool(std::string_view)>& put_;
  std::string piece_;
  bool ok_ = true;
};

// Native values in big-endian order, as whole words so the loops stay simple to vectorise.
std::uint16_t BigEndian(std::uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) return std::uint16_t(v << 8 | v >> 8);
  return v;
}

std::uint32_t BigEndian(std::uint32_t w) {
  if constexpr (std::endian::native == std::endian::little)
    return w << 24 | (w & 0xFF00u) << 8 | (w >> 8 & 0xFF00u) | w >> 24;
  return w;
}

// Identifier, length and 8 bytes of header; odd data takes a pad byte that the length
// does not count. Lengths are 32-bit, as the format has them.
std::uint32_t ChunkTotal(std::uint32_t length) {
  return 8 + length + (length & 1u);
}

}  // namespace

bool LwobBuilder::writeObject(const std::function<bool(std::string_view)>& put) const {
  const bool withPolygons = polygonCount_ > 0;
  const std::uint32_t pntsLength = std::uint32_t(4 * points_.size());
  std::uint32_t srfsLength = 0;
  std::uint32_t formLength = 4 + ChunkTotal(pntsLength);
  if (withPolygons) {
    // The terminator, and one more zero so that every name takes an even count.
    for (const Surface& s : surfaces_)
      srfsLength += std::uint32_t(s.name.size() + 2 - s.name.size() % 2);
    formLength += ChunkTotal(srfsLength) + ChunkTotal(std::uint32_t(2 * polygons_.size()));
    for (const Surface& s : surfaces_) formLength += ChunkTotal(std::uint32_t(s.bytes.size()));
  }
  PieceWriter w(put, 8 + std::size_t(formLength));
  w.id("FORM");
  w.u32(formLength);
  w.id("LWOB");
  w.id("PNTS");
  w.u32(pntsLength);
  w.values(points_.data(), points_.size(), 4, [](unsigned char* out, float v) {
    const std::uint32_t be = BigEndian(std::bit_cast<std::uint32_t>(v));
    std::memcpy(out, &be, 4);
  });
  if (withPolygons) {
    w.id("SRFS");
    w.u32(srfsLength);
    static const char kZeros[2] = {0, 0};
    for (const Surface& s : surfaces_) {
      w.bytes(s.name.data(), s.name.size());
      w.bytes(kZeros, 2 - s.name.size() % 2);
    }
    w.id("POLS");
    w.u32(std::uint32_t(2 * polygons_.size()));
    w.values(polygons_.data(), polygons_.size(), 2, [](unsigned char* out, std::uint16_t v) {
      const std::uint16_t be = BigEndian(v);
      std::memcpy(out, &be, 2);
    });
    static const char kPad = char(0xFF);
    for (const Surface& s : surfaces_) {
      w.id("SURF");
      w.u32(std::uint32_t(s.bytes.size()));
      w.bytes(s.bytes.data(), s.bytes.size());
      if (s.bytes.size() % 2) w.bytes(&kPad, 1);
    }
  }
  return w.finish();
}

std::string LwobBuilder::objectBytes() const {
  std::string out;
  writeObject([&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

bool LwobBuilder::Finish() {
  FileReplacement file(fileName_, FileMode::Binary);
  std::string why;
  // Read back by the host at once and rewritten every frame: not worth a flush to disk.
  const bool written = writeObject([&file](std::string_view piece) { return file.write(piece); }) &&
                       file.commit(why, Flush::NotNow);
  points_ = {};
  polygons_ = {};
  polygonCount_ = 0;
  surfaces_ = {};
  indexBase_ = 0;
  return written;
}

}  // namespace tq
