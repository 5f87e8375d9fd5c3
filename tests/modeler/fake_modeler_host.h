// FakeModelerHost: a small Modeler host for the module's unit tests. It serves the request
// panel (recording every control, set and get, answering from `answers`), "Info Messages"
// (recording acquire, show and release), and a command whose mesh edit records the points,
// polygons, curves and quads the module adds. Host operations without a context argument
// reach the one host alive through a static pointer, so only one may exist at a time.
//
// FakeObjectImport: an object-import structure that records what a loader hands over.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lw_modeler.h"
#include "lw_module.h"
#include "vector3.h"

namespace tqtest {

struct FakeControl {
  std::string label;
  std::int32_t kind = 0;
  std::int32_t vertical = -1;
  std::vector<std::string> list;  // choice items or text lines, as given
  const char* const* listPointer = nullptr;
  std::int32_t intValue = 0;
  double doubleValue = 0.0;
};

struct ValueCall {
  std::string label;
  std::int32_t kind;  // the value record's kind code
};

struct FakeMessage {
  std::string line1;
  std::optional<std::string> line2;  // none when the module passed null
  bool whileAcquired;
};

struct FakeEnd {
  std::int32_t error;
  std::int32_t selectFlags;
  bool operator==(const FakeEnd&) const = default;
};

struct ExistingPoint {
  tq::Vector3 position;
  bool selected;
};

using Answer = std::variant<std::int32_t, double>;

class FakeModelerHost {
 public:
  FakeModelerHost();
  ~FakeModelerHost();
  FakeModelerHost(const FakeModelerHost&) = delete;
  FakeModelerHost& operator=(const FakeModelerHost&) = delete;

  LWGlobalFunc* global() const;
  LWModCommand* command() { return &command_; }
  MeshEditOp& mesh() { return mesh_; }

  // Panel.
  bool hasRequestService = true;
  bool acceptPanel = true;
  std::map<std::string, Answer> answers;  // typed in by the user before OK, by label
  std::string title;
  std::vector<FakeControl> controls;
  std::vector<ValueCall> sets;
  std::vector<ValueCall> gets;
  int panelsCreated = 0;
  int panelsDestroyed = 0;
  int lostListTexts = 0;  // list entries that changed between adding a control and posting
  // The control of the latest panel with that label.
  const FakeControl& control(const std::string& label) const;
  std::vector<std::string> labels(const std::vector<ValueCall>& calls) const;

  // Messages.
  std::vector<FakeMessage> messages;
  std::vector<std::string> messageLog;  // "acquire", "show", "release"

  // Mesh.
  std::vector<ExistingPoint> existing;
  bool giveMeshEdit = true;
  int editsBegun = 0;
  std::array<std::int32_t, 3> beginArgs{};
  int scans = 0;
  std::vector<FakeEnd> ends;
  std::vector<tq::Vector3> added;  // new points; polygons hold indices into it
  std::vector<std::vector<int>> polygons;
  std::vector<std::vector<int>> curves;
  std::vector<std::int32_t> curveFlags;
  std::vector<std::array<int, 4>> quads;
  std::string callOrder;  // one letter per call: p point, P polygon, C curve, Q quad
  int badIds = 0;         // identifiers that name no point added in this edit
  int nullSurfaces = 0;   // polygons and curves given no surface name

  void selectPoints(const std::vector<tq::Vector3>& points);

  // Called by the static host operations.
  DynaRequestID create(const char* title);
  std::int32_t addControl(const char* label, const DyReqControlDesc* desc);
  void setValue(std::int32_t index, const DynaValue* value);
  void getValue(std::int32_t index, DynaValue* value);
  std::int32_t post();
  void show(const char* line1, const char* line2);
  MeshEditOp* beginEdit(std::int32_t points, std::int32_t polygons, std::int32_t mode);
  int indexOf(LWPntID id);
  LWPntID addPoint(const double* xyz);
  std::vector<int> indices(std::int32_t count, const LWPntID* ids);

  int held = 0;  // "Info Messages" acquired and not yet released

 private:
  LWModCommand command_{};
  MeshEditOp mesh_{};
};

struct ImportPolygon {
  std::vector<std::uint16_t> vertices;
  std::int32_t surface;
  std::int32_t flags;
};

class FakeObjectImport {
 public:
  static constexpr std::int32_t kUnset = -1;

  explicit FakeObjectImport(const std::string& fileName);
  ~FakeObjectImport();
  FakeObjectImport(const FakeObjectImport&) = delete;
  FakeObjectImport& operator=(const FakeObjectImport&) = delete;
  LWObjectImport* record() { return &record_; }
  std::int32_t result() const { return record_.result; }

  std::string callOrder;  // b begin, d done, n point count, p points, s surface, P polygon, D data
  std::vector<std::int32_t> announced;
  std::vector<float> points;  // x, y, z of every point handed over
  std::vector<ImportPolygon> polygons;
  int wrongData = 0;      // operations called without the host's data pointer first
  int reservedGiven = 0;  // begin calls whose second argument was not null

 private:
  std::string fileName_;
  LWObjectImport record_{};
};

}  // namespace tqtest
