/*
 * Stands in for the modeler: it fills the host's function tables with small functions that record
 * each call for the tests to inspect. Panel, message and edit-begin calls carry no host data, so
 * they find the host through a global pointer, while mesh edit calls receive it as their state
 * argument. Point ids are counters cast to pointers, which lets the recordings name points by
 * their index in the added list. The import fake at the end does the same for the object loader,
 * with a global pointer of its own.
 */
#include "fake_modeler_host.h"

#include <cstdint>
#include <stdexcept>

namespace tqtest {

namespace {

// Set by the constructor and cleared by the destructor. The functions below use it unchecked, so a
// host must be alive whenever the module calls one of them.
FakeModelerHost* current = nullptr;

// Tells which member of the value union is in use: the integer one for these kinds, the
// floating-point one for the rest.
bool integerKind(std::int32_t kind) {
  return kind == DY_INTEGER || kind == DY_BOOLEAN || kind == DY_CHOICE;
}

DynaRequestID Create(const char* title) {
  return current->create(title);
}
std::int32_t AddCtl(DynaRequestID, const char* label, const DyReqControlDesc* desc) {
  return current->addControl(label, desc);
}
std::int32_t CtlType(DynaRequestID, std::int32_t index) {
  return current->controls.at(std::size_t(index)).kind;
}
std::int32_t ValueSet(DynaRequestID, std::int32_t index, const DynaValue* value) {
  current->setValue(index, value);
  return 0;
}
std::int32_t ValueGet(DynaRequestID, std::int32_t index, DynaValue* value) {
  current->getValue(index, value);
  return 0;
}
std::int32_t Post(DynaRequestID) {
  return current->post();
}
void Destroy(DynaRequestID) {
  // post() looks through the controls of all panels so far, so dropping the pointers here keeps it
  // away from lists of closed panels.
  ++current->panelsDestroyed;
  // The module may free the lists of a destroyed panel.
  for (FakeControl& c : current->controls) c.listPointer = nullptr;
}

// Initialized by position, so the functions must stand in the order of the table's members.
const DynaReqFuncs kRequestFuncs = {Create, AddCtl, CtlType, ValueSet, ValueGet, Post, Destroy};

void Show(const char* line1, const char* line2) {
  current->show(line1, line2);
}
// All three entries share one function, so a recorded message does not tell which of them was
// called.
const MessageFuncs kMessageFuncs = {Show, Show, Show};

// Looks up a service by name, and a name it does not know gives null. The request service must be
// asked for as transient, while the message service is counted in and out through held, so a
// missing release leaves the count above 0.
void* Global(const char* name, std::int32_t use) {
  const std::string service = name;
  if (service == LW_DYNAMIC_REQUEST_NAME) {
    if (use != LW_GLOBAL_TRANSIENT) throw std::logic_error("request service not transient");
    return current->hasRequestService ? const_cast<DynaReqFuncs*>(&kRequestFuncs) : nullptr;
  }
  if (service == LW_INFO_MESSAGES_NAME) {
    if (use == LW_GLOBAL_ACQUIRE) {
      ++current->held;
      current->messageLog.push_back("acquire");
      return const_cast<MessageFuncs*>(&kMessageFuncs);
    }
    if (use == LW_GLOBAL_RELEASE) {
      --current->held;
      current->messageLog.push_back("release");
    }
    return nullptr;
  }
  return nullptr;
}

MeshEditOp* EditBegin(std::int32_t points, std::int32_t polygons, std::int32_t mode) {
  return current->beginEdit(points, polygons, mode);
}

FakeModelerHost& hostOf(void* state) {
  return *static_cast<FakeModelerHost*>(state);
}

void Done(void* state, std::int32_t error, std::int32_t flags) {
  hostOf(state).ends.push_back({error, flags});
}

// Counts the scan even for a layer other than 0, which has no points. The ids given here start at
// 1 and are separate from those of added points, so they must not be used to build polygons. A
// non-zero result from the callback ends the scan early.
std::int32_t Scan(void* state, EDPointScanFunc* callback, void* userData, std::int32_t layer) {
  FakeModelerHost& host = hostOf(state);
  ++host.scans;
  if (layer != 0) return 0;
  std::uintptr_t id = 0;
  for (const ExistingPoint& p : host.existing) {
    EDPointInfo info{};
    info.pnt = reinterpret_cast<LWPntID>(++id);
    info.userData = userData;
    info.flags = p.selected ? EDDF_SELECT : 0;
    info.position[0] = p.position.x;
    info.position[1] = p.position.y;
    info.position[2] = p.position.z;
    if (callback(userData, &info) != 0) break;
  }
  return 0;
}

LWPntID AddPoint(void* state, const double* xyz) {
  return hostOf(state).addPoint(xyz);
}

// Stores the vertices as indices into the added points, so tests can compare them with plain
// numbers. The polygon id returned is null.
LWPolID AddPoly(void* state, const char* surface, std::int32_t count, const LWPntID* ids) {
  FakeModelerHost& host = hostOf(state);
  if (!surface) ++host.nullSurfaces;
  host.polygons.push_back(host.indices(count, ids));
  host.callOrder += 'P';
  return nullptr;
}

LWPolID AddCurve(void* state, const char* surface, std::int32_t count, const LWPntID* ids,
                 std::int32_t flags) {
  FakeModelerHost& host = hostOf(state);
  if (!surface) ++host.nullSurfaces;
  host.curves.push_back(host.indices(count, ids));
  host.curveFlags.push_back(flags);
  host.callOrder += 'C';
  return nullptr;
}

LWPolID AddQuad(void* state, LWPntID a, LWPntID b, LWPntID c, LWPntID d) {
  FakeModelerHost& host = hostOf(state);
  host.quads.push_back({host.indexOf(a), host.indexOf(b), host.indexOf(c), host.indexOf(d)});
  host.callOrder += 'Q';
  return nullptr;
}

}  // namespace

// Refuses a second host before changing anything, because the free functions can reach only one.
// The mesh table keeps the address of this object, so the host must stay where it was built.
FakeModelerHost::FakeModelerHost() {
  if (current) throw std::logic_error("one fake host at a time");
  current = this;
  command_.editBegin = EditBegin;
  mesh_.state = this;
  mesh_.done = Done;
  mesh_.pointScan = Scan;
  mesh_.addPoint = AddPoint;
  mesh_.addPoly = AddPoly;
  mesh_.addCurve = AddCurve;
  mesh_.addQuad = AddQuad;
}

FakeModelerHost::~FakeModelerHost() {
  current = nullptr;
}

LWGlobalFunc* FakeModelerHost::global() const {
  return Global;
}

const FakeControl& FakeModelerHost::control(const std::string& label) const {
  // Controls of earlier panels stay in the list, so the search runs backwards to find the one from
  // the latest panel.
  for (auto c = controls.rbegin(); c != controls.rend(); ++c)
    if (c->label == label) return *c;
  throw std::out_of_range("no control " + label);
}

std::vector<std::string> FakeModelerHost::labels(const std::vector<ValueCall>& calls) const {
  std::vector<std::string> out;
  for (const ValueCall& c : calls) out.push_back(c.label);
  return out;
}

void FakeModelerHost::selectPoints(const std::vector<tq::Vector3>& points) {
  // Adds to the points already there; a test that wants a new selection clears the list first.
  for (const tq::Vector3& p : points) existing.push_back({p, true});
}

DynaRequestID FakeModelerHost::create(const char* text) {
  title = text;
  ++panelsCreated;
  // The host's own address serves as a panel id that is not null, and it is the same for every
  // panel.
  return reinterpret_cast<DynaRequestID>(this);
}

std::int32_t FakeModelerHost::addControl(const char* label, const DyReqControlDesc* desc) {
  FakeControl c;
  c.label = label;
  c.kind = desc->type;
  if (desc->type == DY_CHOICE) {
    c.vertical = desc->data.choice.vertical;
    c.listPointer = desc->data.choice.items;
  } else if (desc->type == DY_TEXT) {
    c.listPointer = desc->data.text.text;
  }
  // Copies the texts up to the null entry or the maximum length, and keeps the pointer too, so
  // that post() can tell whether the module's list has changed since.
  if (c.listPointer)
    for (int i = 0; i < DY_MAX_LIST_ITEMS && c.listPointer[i]; ++i)
      c.list.push_back(c.listPointer[i]);
  controls.push_back(c);
  // Indices run on across panels: if the first panel had 10 controls, the next one starts at 10.
  return std::int32_t(controls.size() - 1);
}

void FakeModelerHost::setValue(std::int32_t index, const DynaValue* value) {
  FakeControl& c = controls.at(std::size_t(index));
  sets.push_back({c.label, value->type});
  // Setting goes by the type written in the value, whereas getValue() goes by the kind of the
  // control. The type is recorded in both cases.
  if (integerKind(value->type)) {
    c.intValue = value->data.intv.value;
  } else {
    c.doubleValue = value->data.flt.value;
  }
}

void FakeModelerHost::getValue(std::int32_t index, DynaValue* value) {
  const FakeControl& c = controls.at(std::size_t(index));
  gets.push_back({c.label, value->type});
  if (integerKind(c.kind)) {
    value->data.intv.value = c.intValue;
  } else {
    value->data.flt.value = c.doubleValue;
  }
}

std::int32_t FakeModelerHost::post() {
  // The lists have to stay intact until the panel is shown, so each entry that no longer matches
  // its copy is counted.
  for (const FakeControl& c : controls)
    for (std::size_t i = 0; c.listPointer && i < c.list.size(); ++i)
      if (c.listPointer[i] != c.list[i]) ++lostListTexts;
  // Leaves before the answers are applied, as a cancelled panel would.
  if (!acceptPanel) return 0;
  for (const auto& [label, answer] : answers) {
    for (FakeControl& c : controls) {
      if (c.label != label) continue;
      // The type of the answer selects the field, so it must suit the control: 5 for an integer
      // control, 0.9 for a floating-point one. The wrong type would go into the field that
      // getValue() does not read. An answer whose label matches no control has no effect.
      if (std::holds_alternative<std::int32_t>(answer)) {
        c.intValue = std::get<std::int32_t>(answer);
      } else {
        c.doubleValue = std::get<double>(answer);
      }
    }
  }
  return 1;
}

void FakeModelerHost::show(const char* line1, const char* line2) {
  messageLog.push_back("show");
  // Notes whether the service was held at this moment. A missing second line stays empty as an
  // optional, distinct from an empty text.
  FakeMessage m{line1, std::nullopt, held > 0};
  if (line2) m.line2 = line2;
  messages.push_back(m);
}

MeshEditOp* FakeModelerHost::beginEdit(std::int32_t points, std::int32_t polys, std::int32_t mode) {
  // Counted before the refusal is decided, so a test can see that an edit was requested even when
  // it got none.
  ++editsBegun;
  beginArgs = {points, polys, mode};
  return giveMeshEdit ? &mesh_ : nullptr;
}

int FakeModelerHost::indexOf(LWPntID id) {
  // The reverse of addPoint(): with three points added, ids 1 to 3 give 0 to 2. Null or an id
  // beyond the last point is counted and becomes -1.
  const auto n = reinterpret_cast<std::uintptr_t>(id);
  if (n < 1 || n > added.size()) {
    ++badIds;
    return -1;
  }
  return int(n - 1);
}

LWPntID FakeModelerHost::addPoint(const double* xyz) {
  added.push_back({xyz[0], xyz[1], xyz[2]});
  callOrder += 'p';
  // The size after the insertion is the id, so the first point gets 1 and no valid id is null.
  return reinterpret_cast<LWPntID>(std::uintptr_t(added.size()));
}

std::vector<int> FakeModelerHost::indices(std::int32_t count, const LWPntID* ids) {
  std::vector<int> out;
  for (std::int32_t i = 0; i < count; ++i) out.push_back(indexOf(ids[i]));
  return out;
}

namespace {

FakeObjectImport* liveImport = nullptr;

// Every operation must get the host's data pointer first; a wrong one is counted.
FakeObjectImport& importOf(void* data) {
  // Carries on with the live import even after a wrong pointer, so the call is still recorded and
  // the test can check the count afterwards.
  if (data != liveImport) ++liveImport->wrongData;
  return *liveImport;
}

}  // namespace

FakeObjectImport::FakeObjectImport(const std::string& fileName) : fileName_(fileName) {
  if (liveImport) throw std::logic_error("one fake import at a time");
  liveImport = this;
  // Starts from a marker value, so a test can tell whether a result was written.
  record_.result = kUnset;
  // Points into the member string, so the name stays valid as long as this object does.
  record_.filename = fileName_.c_str();
  record_.data = this;
  // These lambdas capture nothing, which lets them serve as plain function pointers; they find the
  // object through the data argument.
  record_.begin = [](void* data, void* reserved) {
    FakeObjectImport& self = importOf(data);
    self.callOrder += 'b';
    if (reserved) ++self.reservedGiven;
  };
  record_.done = [](void* data) { importOf(data).callOrder += 'd'; };
  record_.numPoints = [](void* data, std::int32_t count) {
    importOf(data).callOrder += 'n';
    importOf(data).announced.push_back(count);
  };
  record_.points = [](void* data, std::int32_t count, const float* xyz) {
    FakeObjectImport& self = importOf(data);
    self.callOrder += 'p';
    // Each point takes three floats, so a count of 2 copies 6 values.
    self.points.insert(self.points.end(), xyz, xyz + 3 * count);
  };
  record_.surfIndex = [](void* data, const char*, std::int32_t* firstTime) -> std::int32_t {
    // Whatever the name, the surface is reported as seen for the first time and gets index 1.
    importOf(data).callOrder += 's';
    *firstTime = 1;
    return 1;
  };
  record_.polygon = [](void* data, std::int32_t vertexCount, std::int32_t surface,
                       std::int32_t flags, const std::uint16_t* vertices) {
    FakeObjectImport& self = importOf(data);
    self.callOrder += 'P';
    // The vertex indices are copied, so the caller may reuse its buffer.
    self.polygons.push_back({{vertices, vertices + vertexCount}, surface, flags});
  };
  record_.surfData = [](void* data, const char*, std::int32_t, const void*) {
    importOf(data).callOrder += 'D';
  };
}

FakeObjectImport::~FakeObjectImport() {
  // Allows the next import to be created, since the constructor accepts only one at a time.
  liveImport = nullptr;
}

}  // namespace tqtest
