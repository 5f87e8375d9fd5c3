/*
 * Stands in for the host by answering the module's calls from plain vectors that tests fill and
 * inspect. Constructing a host makes it the current one; the item callbacks and the service lookup
 * then find it through one global pointer, while the message box and line callbacks get their
 * object through a data pointer. Service lookups hand out records whose function pointers lead
 * back to the functions here. The free helpers at the end wrap saving, loading and access records
 * so that tests can work with lists of strings.
 */
#include "fake_layout_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "scene_block.h"

namespace tqtest {

namespace {

FakeLayoutHost* gHost = nullptr;

LWItemID First(std::int32_t kind, LWItemID) {
  for (const FakeItem& i : gHost->items)
    if (i.kind == kind) return i.id;
  return LW_NULL_ITEM;
}

// Walks on from the item's place in the table to the next one of the same kind: with object A, a
// light and object B in that order, A leads to B. An unknown item ends the walk.
LWItemID Next(LWItemID item) {
  auto it = std::find_if(gHost->items.begin(), gHost->items.end(),
                         [item](const FakeItem& i) { return i.id == item; });
  if (it == gHost->items.end()) return LW_NULL_ITEM;
  const std::int32_t kind = it->kind;
  for (++it; it != gHost->items.end(); ++it)
    if (it->kind == kind) return it->id;
  return LW_NULL_ITEM;
}

const char* Name(LWItemID item) {
  for (const FakeItem& i : gHost->items)
    if (i.id == item) return i.name.c_str();
  return "";
}

void Param(LWItemID item, std::int32_t code, double time, double out[3]) {
  // The time is logged even for an unknown item. It has no effect on the answer, since fake items
  // do not move.
  gHost->queryTimes.push_back(time);
  out[0] = out[1] = out[2] = 0.0;
  for (const FakeItem& i : gHost->items) {
    if (i.id != item) continue;
    tq::Vector3 v{0, 0, 0};
    if (code == LW_PARAM_WORLD_POSITION)
      v = i.position;
    else if (code == LW_PARAM_RIGHT)
      v = i.right;
    else if (code == LW_PARAM_UP)
      v = i.up;
    else if (code == LW_PARAM_FORWARD)
      v = i.forward;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  }
}

std::int32_t MessageBox(void* data, const char* text, const char* title, std::int32_t) {
  static_cast<FakeLayoutHost*>(data)->messages.push_back(std::string(title) + ": " + text);
  return TQ_ID_OK;
}

struct LineSource {
  const std::vector<std::string>* lines;
  std::size_t next = 0;
  std::int32_t capacity = 0;
};

// A line longer than the buffer is cut and its rest is lost, not delivered by the next call: with
// capacity 10, a line of 12 characters arrives as 9 plus the terminator. The last capacity is kept
// for LoadLines to return.
std::int32_t ReadLine(void* data, char* buf, std::int32_t capacity) {
  auto* src = static_cast<LineSource*>(data);
  src->capacity = capacity;
  if (src->next >= src->lines->size()) return -1;
  const std::string& line = (*src->lines)[src->next++];
  const std::size_t n = std::min(line.size(), std::size_t(capacity > 0 ? capacity - 1 : 0));
  std::memcpy(buf, line.data(), n);
  buf[n] = '\0';
  return std::int32_t(n);
}

void WriteLine(void* data, const char* text, std::int32_t length) {
  static_cast<std::vector<std::string>*>(data)->emplace_back(text, std::size_t(length));
}

}  // namespace

FakeLayoutHost::FakeLayoutHost() {
  // Throwing before gHost is set leaves the first host current, because the destructor does not
  // run for an object whose constructor threw.
  if (gHost) throw std::logic_error("one fake host at a time");
  gHost = this;
  module.hostGlobal = &FakeLayoutHost::Global;
  sceneInfo.frameStart = 1;
  sceneInfo.frameEnd = 60;
  sceneInfo.frameStep = 1;
  sceneInfo.framesPerSecond = 30.0;
  itemInfo.first = First;
  itemInfo.next = Next;
  itemInfo.name = Name;
  itemInfo.param = Param;
  platformUi.data = this;
  platformUi.messageBox = MessageBox;
}

FakeLayoutHost::~FakeLayoutHost() {
  gHost = nullptr;
}

LWItemID FakeLayoutHost::addItem(std::int32_t kind, const std::string& name, tq::Vector3 position,
                                 LWItemID id) {
  // Without a given identifier, items are numbered upwards from 0x1001; a given one is used as it
  // is and does not advance the counter.
  if (id == LW_NULL_ITEM) id = nextId_++;
  items.push_back(FakeItem{id, kind, name, position});
  return id;
}

void FakeLayoutHost::removeItem(LWItemID id) {
  std::erase_if(items, [id](const FakeItem& i) { return i.id == id; });
}

FakeItem& FakeLayoutHost::item(LWItemID id) {
  for (FakeItem& i : items)
    if (i.id == id) return i;
  throw std::out_of_range("no such item");
}

// The offer flags are read at each lookup, so a test can withdraw a service between creating an
// instance and evaluating it.
void* FakeLayoutHost::Global(const char* service, std::int32_t) {
  if (!gHost) return nullptr;
  const std::string name = service;
  if (name == LW_ITEM_INFO_NAME && gHost->offerItemInfo) return &gHost->itemInfo;
  if (name == LW_SCENE_INFO_NAME && gHost->offerSceneInfo) return &gHost->sceneInfo;
  if (name == LW_OBJECT_INFO_NAME) {
    static LWObjectInfo objectInfo{};
    return &objectInfo;
  }
  if (name == TQ_PLATFORM_UI_NAME && gHost->offerPlatformUi) return &gHost->platformUi;
  return nullptr;
}

std::vector<std::string> SaveLines(const tq::BoltInstance& instance, std::int32_t ioMode) {
  std::vector<std::string> lines;
  const LWSaveState state{ioMode, &lines, WriteLine};
  tq::SaveInstance(instance, state);
  return lines;
}

std::int32_t LoadLines(tq::BoltInstance& instance, const std::vector<std::string>& lines,
                       std::int32_t ioMode) {
  LineSource source{&lines};
  const LWLoadState state{ioMode, &source, ReadLine};
  tq::LoadInstance(instance, state);
  return source.capacity;
}

LWObjReplacementAccess AccessFor(LWItemID object, std::int32_t frame, double fps) {
  // Zeroing the record leaves newFilename null, which lets a test see whether an evaluation set
  // it.
  LWObjReplacementAccess access{};
  access.objectID = object;
  access.newFrame = frame;
  access.newTime = double(frame) / fps;
  return access;
}

}  // namespace tqtest
