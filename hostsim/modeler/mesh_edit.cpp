/*
 * Lets the module edit a mesh through a table of C function pointers. Each static entry turns the
 * state pointer back into the MeshEdit and forwards to a member, inside Guarded. Additions go
 * straight into the mesh at its end, and the sizes noted at construction mark where they begin, so
 * ending with an error code only has to cut both lists back. Once the edit is closed, further
 * calls are refused and counted.
 */
#include "mesh_edit.h"

#include <cstdint>
#include <vector>

#include "guarded.h"

namespace tqhost {

MeshEdit::MeshEdit(Mesh& mesh)
    : mesh_(mesh), firstPoint_(mesh.points.size()), firstPolygon_(mesh.polygons.size()) {
  // The table carries this object's address, so the object must stay where it is while the module
  // holds the table.
  table_.state = this;
  table_.done = &Done;
  table_.pointScan = &PointScan;
  table_.addPoint = &AddPoint;
  table_.addPoly = &AddPoly;
  table_.addCurve = &AddCurve;
  table_.addQuad = &AddQuad;
}

LWPntID MeshEdit::PointId(std::size_t index) {
  // One more than the index, so the first point gets 1 and null stays free to mean no point.
  return reinterpret_cast<LWPntID>(std::uintptr_t(index) + 1);
}

LWPolID MeshEdit::PolygonId(std::size_t index) {
  return reinterpret_cast<LWPolID>(std::uintptr_t(index) + 1);
}

bool MeshEdit::pointNumber(LWPntID id, std::uint32_t& number) const {
  const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(id);
  // Undoes PointId: with 5 points, 1 to 5 give 0 to 4. Points added during this edit are accepted
  // too.
  if (raw == 0 || raw > mesh_.points.size() || raw - 1 > UINT32_MAX) return false;
  number = std::uint32_t(raw - 1);
  return true;
}

void MeshEdit::end(std::int32_t code, std::int32_t flags) {
  if (!open_) {
    ++refused_;
    return;
  }
  open_ = false;
  endCode_ = code;
  selectFlags_ = flags;
  // Relies on the edit having only appended: with 8 points at the start and 3 added, the resize to
  // 8 removes just those 3.
  if (code != EDERR_NONE) {
    mesh_.points.resize(firstPoint_);
    mesh_.polygons.resize(firstPolygon_);
  }
}

void MeshEdit::abandon() {
  // An edit already ended keeps its result, and this is not counted as a refusal.
  if (!open_) return;
  abandoned_ = true;
  end(EDERR_USERABORT, 0);
}

std::int32_t MeshEdit::scan(EDPointScanFunc* callback, void* userData, std::int32_t layer) {
  scannedLayers_.push_back(layer);
  if (!open_ || !callback) {
    ++refused_;
    return 0;
  }
  // One layer only: it is the primary, and every layer request scans it. The points picked
  // in an order come first, in that order.
  std::vector<std::size_t> order;
  // Covers only the points present when the edit began, so those the callback adds during the scan
  // are not visited.
  std::vector<bool> listed(firstPoint_, false);
  // Skips repeats and numbers out of range: with 4 points and a selection order of 2, 5, 2 the
  // scan visits 2, 0, 1, 3.
  for (const std::uint32_t i : mesh_.selectionOrder)
    if (i < firstPoint_ && !listed[i]) {
      order.push_back(i);
      listed[i] = true;
    }
  for (std::size_t i = 0; i < firstPoint_; ++i)
    if (!listed[i]) order.push_back(i);
  for (const std::size_t i : order) {
    const MeshPoint& p = mesh_.points[i];
    EDPointInfo info{};
    info.pnt = PointId(i);
    info.userData = nullptr;
    info.layer = 1;
    info.flags = p.selected ? EDDF_SELECT : 0;
    // The position is copied out before the callback runs, as a point added there may move the
    // array that p refers to.
    for (int k = 0; k < 3; ++k) info.position[k] = p.position[k];
    const std::int32_t stop = callback(userData, &info);
    if (stop != 0) return stop;
  }
  return 0;
}

LWPntID MeshEdit::addPoint(const double* xyz) {
  if (!open_ || !xyz) {
    ++refused_;
    return nullptr;
  }
  MeshPoint p;
  for (int k = 0; k < 3; ++k) p.position[k] = xyz[k];
  mesh_.points.push_back(p);
  return PointId(mesh_.points.size() - 1);
}

LWPolID MeshEdit::addPolygon(PolygonKind kind, const char* surface, std::int32_t count,
                             const LWPntID* ids, std::int32_t flags) {
  if (!open_ || count < 1 || !ids) {
    ++refused_;
    return nullptr;
  }
  MeshPolygon poly;
  poly.kind = kind;
  poly.surface = surface ? surface : "";
  poly.flags = flags;
  poly.vertices.resize(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // The polygon is still apart from the mesh here, so one bad id refuses it whole and leaves no
    // part behind.
    if (!pointNumber(ids[i], poly.vertices[std::size_t(i)])) {
      ++refused_;
      return nullptr;
    }
  }
  mesh_.polygons.push_back(std::move(poly));
  return PolygonId(mesh_.polygons.size() - 1);
}

// The module calls these through plain C pointers: nothing may escape them.

namespace {

MeshEdit* Of(void* state) {
  return static_cast<MeshEdit*>(state);
}

}  // namespace

void MeshEdit::Done(void* state, std::int32_t error, std::int32_t selectFlags) {
  Guarded([&] {
    if (state) Of(state)->end(error, selectFlags);
  });
}

std::int32_t MeshEdit::PointScan(void* state, EDPointScanFunc* callback, void* userData,
                                 std::int32_t layer) {
  return Guarded(0, [&] { return state ? Of(state)->scan(callback, userData, layer) : 0; });
}

LWPntID MeshEdit::AddPoint(void* state, const double* xyz) {
  return Guarded(nullptr, [&] { return state ? Of(state)->addPoint(xyz) : nullptr; });
}

LWPolID MeshEdit::AddPoly(void* state, const char* surface, std::int32_t count,
                          const LWPntID* ids) {
  return Guarded(nullptr, [&] {
    return state ? Of(state)->addPolygon(PolygonKind::Face, surface, count, ids, 0) : nullptr;
  });
}

LWPolID MeshEdit::AddCurve(void* state, const char* surface, std::int32_t count, const LWPntID* ids,
                           std::int32_t flags) {
  return Guarded(nullptr, [&] {
    return state ? Of(state)->addPolygon(PolygonKind::Curve, surface, count, ids, flags) : nullptr;
  });
}

LWPolID MeshEdit::AddQuad(void* state, LWPntID a, LWPntID b, LWPntID c, LWPntID d) {
  return Guarded(nullptr, [&] {
    // Gathers the corners so that a quad takes the same path and checks as the other kinds, with
    // no surface name given.
    const LWPntID ids[4] = {a, b, c, d};
    return state ? Of(state)->addPolygon(PolygonKind::Quad, nullptr, 4, ids, 0) : nullptr;
  });
}

}  // namespace tqhost
