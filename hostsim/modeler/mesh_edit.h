// MeshEdit: one edit of a Mesh, served to the module through the host's MeshEditOp table
// (done, pointScan, addPoint, addPoly, addCurve, addQuad). What the edit adds goes into the
// mesh at once; done with end code 0 keeps it, any other code (4 = user abort) removes it
// again, so a discarded run leaves the mesh exactly as it was.
//
// Point identifiers are point numbers + 1 (never null). Calls after done, identifiers that
// name no point and null arguments are refused (null result, nothing added) and counted.
// The point scan reports the points that existed when the edit began, in mesh order.
// Nothing an operation throws reaches the module (guarded.h); it then answers null or 0.
#pragma once

#include <cstdint>
#include <vector>

#include "lw_modeler.h"
#include "modeler_mesh.h"

namespace tqhost {

class MeshEdit {
 public:
  // The mesh must outlive the edit.
  explicit MeshEdit(Mesh& mesh);
  MeshEdit(const MeshEdit&) = delete;
  MeshEdit& operator=(const MeshEdit&) = delete;

  // The table handed to the module; its state word is this edit. Valid while the edit lives.
  MeshEditOp* table() { return &table_; }

  bool open() const { return open_; }
  // The end code and selection flags given to done; -1 while open.
  std::int32_t endCode() const { return endCode_; }
  std::int32_t selectFlags() const { return selectFlags_; }
  // Whether the host had to end the edit because the module never called done.
  bool abandoned() const { return abandoned_; }
  std::size_t pointsAdded() const { return mesh_.points.size() - firstPoint_; }
  std::size_t polygonsAdded() const { return mesh_.polygons.size() - firstPolygon_; }
  int refusedCalls() const { return refused_; }
  const std::vector<std::int32_t>& scannedLayers() const { return scannedLayers_; }

  // Ends an edit the module left open, discarding what it added. Nothing when already ended.
  void abandon();

  static LWPntID PointId(std::size_t index);

 private:
  void end(std::int32_t code, std::int32_t flags);
  std::int32_t scan(EDPointScanFunc* callback, void* userData, std::int32_t layer);
  LWPntID addPoint(const double* xyz);
  LWPolID addPolygon(PolygonKind kind, const char* surface, std::int32_t count, const LWPntID* ids,
                     std::int32_t flags);
  bool pointNumber(LWPntID id, std::uint32_t& number) const;
  static LWPolID PolygonId(std::size_t index);

  static void Done(void* state, std::int32_t error, std::int32_t selectFlags);
  static std::int32_t PointScan(void* state, EDPointScanFunc* callback, void* userData,
                                std::int32_t layer);
  static LWPntID AddPoint(void* state, const double* xyz);
  static LWPolID AddPoly(void* state, const char* surface, std::int32_t count, const LWPntID* ids);
  static LWPolID AddCurve(void* state, const char* surface, std::int32_t count, const LWPntID* ids,
                          std::int32_t flags);
  static LWPolID AddQuad(void* state, LWPntID a, LWPntID b, LWPntID c, LWPntID d);

  Mesh& mesh_;
  MeshEditOp table_{};
  std::size_t firstPoint_;
  std::size_t firstPolygon_;
  bool open_ = true;
  bool abandoned_ = false;
  std::int32_t endCode_ = -1;
  std::int32_t selectFlags_ = 0;
  int refused_ = 0;
  std::vector<std::int32_t> scannedLayers_;
};

}  // namespace tqhost
