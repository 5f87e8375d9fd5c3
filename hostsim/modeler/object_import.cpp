/*
 * Collects what an object loader hands over into a Mesh. The constructor fills the record with
 * static entries and this object's address; each entry turns that address back into the object and
 * calls the matching method. Every method logs its call first, then checks it, and marks the log
 * entry if it is refused. Points and polygons depend on begin, which fixes the base that vertex
 * numbers are added to, and polygons can only name points already delivered.
 */
#include "object_import.h"

#include <algorithm>

#include "guarded.h"

namespace tqhost {

namespace {

// Polygons number points by 16 bits: no announcement can promise more than this many.
constexpr std::int32_t kMaxAnnounced = 65536;

// Room for more elements, still growing at least twice over so that many small announcements
// cost no more than one.
template <typename T>
void Expect(std::vector<T>& v, std::size_t more) {
  // With 100 elements in a capacity of 100, asking for 10 more reserves max(110, 200) = 200.
  // Reserving exactly 110 could move all elements again at the next small request.
  if (v.capacity() - v.size() < more) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
}

}  // namespace

// The record points into fileName_ and at this object, so neither may move or change while a
// loader holds it; that is why copying is deleted.
ObjectImport::ObjectImport(std::string fileName) : fileName_(std::move(fileName)) {
  record_.result = kNoResult;
  record_.filename = fileName_.c_str();
  record_.data = this;
  record_.begin = &Begin;
  record_.done = &Done;
  record_.numPoints = &NumPoints;
  record_.points = &Points;
  record_.surfIndex = &SurfIndex;
  record_.polygon = &Polygon;
  record_.surfData = &SurfData;
}

int ObjectImport::refusedCalls() const {
  int n = 0;
  for (const ImportCall& c : calls_) n += c.refused ? 1 : 0;
  return n;
}

ImportCall& ObjectImport::log(ImportOp op, std::int32_t count) {
  // The reference is valid only until the next log call, which may reallocate the list.
  calls_.push_back({op, count, false});
  return calls_.back();
}

void ObjectImport::begin() {
  log(ImportOp::Begin, 0).refused = open_;
  open_ = true;
  // Points of earlier objects stay in the mesh; the new object's vertex numbers count from here.
  base_ = mesh_.points.size();
}

void ObjectImport::done() {
  log(ImportOp::Done, 0).refused = !open_;
  open_ = false;
}

void ObjectImport::numPoints(std::int32_t count) {
  log(ImportOp::NumPoints, count).refused = !open_;
  // The count is kept as announced, even when refused or negative. It only guides the reservation
  // and does not limit how many points may follow.
  announced_.push_back(count);
  // Room for about as many polygons as points, one per segment of a bolt: grown step by step,
  // the polygon list moved every polygon again at each doubling.
  if (open_ && count > 0) Expect(mesh_.polygons, std::size_t(std::min(count, kMaxAnnounced)));
}

void ObjectImport::points(std::int32_t count, const float* xyz) {
  ImportCall& call = log(ImportOp::Points, count);
  // A count of 0 with a null array is accepted and adds nothing.
  if (!open_ || count < 0 || (count > 0 && !xyz)) {
    call.refused = true;
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    MeshPoint p;
    for (int k = 0; k < 3; ++k) p.position[k] = xyz[3 * i + k];
    mesh_.points.push_back(p);
  }
}

std::int32_t ObjectImport::surfIndex(const char* name, std::int32_t* firstTime) {
  ImportCall& call = log(ImportOp::SurfIndex, 0);
  const std::string n = name ? name : "";
  // A surface's number is its place in the list plus 1: asking for "A", "B", "A" gives 1, 2, 1,
  // with firstTime 1, 1, 0.
  std::size_t i = 0;
  while (i < surfaces_.size() && surfaces_[i] != n) ++i;
  const bool isNew = i == surfaces_.size();
  if (isNew) surfaces_.push_back(n);
  if (firstTime) *firstTime = isNew ? 1 : 0;
  // For this operation the log's count holds the number handed out.
  call.count = std::int32_t(i + 1);
  return std::int32_t(i + 1);
}

void ObjectImport::polygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                           const std::uint16_t* vertices) {
  ImportCall& call = log(ImportOp::Polygon, vertexCount);
  if (!open_ || vertexCount < 1 || !vertices) {
    call.refused = true;
    return;
  }
  MeshPolygon poly;
  // Only the lowest bit decides the kind, so flags 3 is a curve too; the whole word is kept.
  poly.kind = (flags & 1) ? PolygonKind::Curve : PolygonKind::Face;
  poly.flags = flags;
  // Surface numbers name the surfaces surfIndex handed out; any other means the default.
  if (surface >= 1 && std::size_t(surface) <= surfaces_.size())
    poly.surface = surfaces_[std::size_t(surface) - 1];
  // If 8 points existed at begin and 4 came since, vertices 0 to 3 are accepted and become 8 to
  // 11, while 4 is refused.
  const std::size_t given = mesh_.points.size() - base_;
  poly.vertices.reserve(std::size_t(vertexCount));
  for (std::int32_t i = 0; i < vertexCount; ++i) {
    if (vertices[i] >= given) {
      // The polygon is still a local here, so one bad vertex drops all of it and the mesh keeps
      // only valid point numbers.
      call.refused = true;
      return;
    }
    poly.vertices.push_back(std::uint32_t(base_ + vertices[i]));
  }
  mesh_.polygons.push_back(std::move(poly));
}

void ObjectImport::surfData(const char* name, std::int32_t size, const void* bytes) {
  ImportCall& call = log(ImportOp::SurfData, size);
  if (!name || size < 0 || (size > 0 && !bytes)) {
    call.refused = true;
    return;
  }
  // A later chunk for the same name replaces the earlier one; size 0 stores an empty entry.
  mesh_.surfaceChunks[name] =
      size > 0 ? std::string(static_cast<const char*>(bytes), std::size_t(size)) : std::string();
}

// The loader calls these through plain C pointers: nothing may escape them.

namespace {

// Correct only for the data word the constructor put in the record, which is an ObjectImport
// pointer.
ObjectImport* Of(void* data) {
  return static_cast<ObjectImport*>(data);
}

}  // namespace

void ObjectImport::Begin(void* data, void*) {
  Guarded([&] {
    if (data) Of(data)->begin();
  });
}

void ObjectImport::Done(void* data) {
  Guarded([&] {
    if (data) Of(data)->done();
  });
}

void ObjectImport::NumPoints(void* data, std::int32_t count) {
  Guarded([&] {
    if (data) Of(data)->numPoints(count);
  });
}

void ObjectImport::Points(void* data, std::int32_t count, const float* xyz) {
  Guarded([&] {
    if (data) Of(data)->points(count, xyz);
  });
}

std::int32_t ObjectImport::SurfIndex(void* data, const char* name, std::int32_t* firstTime) {
  // 0 cannot be mistaken for a surface, since numbers start at 1.
  return Guarded(0, [&] { return data ? Of(data)->surfIndex(name, firstTime) : 0; });
}

void ObjectImport::Polygon(void* data, std::int32_t vertexCount, std::int32_t surface,
                           std::int32_t flags, const std::uint16_t* vertices) {
  Guarded([&] {
    if (data) Of(data)->polygon(vertexCount, surface, flags, vertices);
  });
}

void ObjectImport::SurfData(void* data, const char* name, std::int32_t size, const void* bytes) {
  Guarded([&] {
    if (data) Of(data)->surfData(name, size, bytes);
  });
}

}  // namespace tqhost
