/*
 * Drives one module through the callbacks its activation writes into handler_, from loading the
 * scene's blocks to destroying the instances. Start fills the record, and every later load, save,
 * evaluate, copy and destroy goes through it with an instance from carriers_. carrierIndex_ maps
 * an object to its place in that vector, so the two must change together. Code that enters the
 * module first puts an ActiveHost in scope, because the host's service tables find their scene
 * only through it.
 */
#include "layout_session.h"

#include "block_states.h"
#include "module_folder.h"

namespace tqhost {

namespace {

// Both activations, handler and interface, pass this same number.
constexpr std::int32_t kHandlerVersion = 4;

}  // namespace

std::string LayoutModulePath() {
  return ModulePath(kLayoutModuleFile);
}

// The session is built up in place, so a return of null at any stage runs the destructor, which
// destroys the instances made so far and then releases the module.
std::unique_ptr<LayoutSession> LayoutSession::Start(const std::string& modulePath, Scene& scene,
                                                    std::string& error) {
  std::unique_ptr<LayoutSession> s(new LayoutSession(scene));
  ActiveHost active(s->host_);
  s->module_ = LoadedModule::Open(modulePath, error);
  if (!s->module_) return nullptr;
  LWActivateFunc* activate = s->module_->findServer(LW_REPLACEMENT_HANDLER_CLASS, TQ_SERVER_NAME);
  if (!activate) {
    error = modulePath + " has no " LW_REPLACEMENT_HANDLER_CLASS " server named " TQ_SERVER_NAME;
    return nullptr;
  }
  activate(kHandlerVersion, LayoutHost::Global(), &s->handler_, s->module_->serverData());
  const LWObjReplacementHandler& h = s->handler_;
  // All six callbacks are checked before the first instance exists, so later code, the destructor
  // included, calls them without testing for null.
  if (!h.create || !h.destroy || !h.copy || !h.load || !h.save || !h.evaluate) {
    error = modulePath + ": the handler activation left callbacks unset";
    return nullptr;
  }
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (!item.hasHandler) continue;
    if (!s->createInstance(item.id, error)) return nullptr;
    BlockReader reader(item.handlerBlock);
    // createInstance has just appended this object's carrier, so back() is the instance the block
    // belongs to.
    h.load(s->carriers_.back().instance, reader.state());
  }
  return s;
}

// The instances must go while the module is still loaded, since destroy is the module's own code.
// The host stays active through the reset, so shutdown can still reach its services.
LayoutSession::~LayoutSession() {
  ActiveHost active(host_);
  for (const Carrier& c : carriers_) handler_.destroy(c.instance);
  carriers_.clear();
  carrierIndex_.clear();
  module_.reset();  // shutdown, then unload
}

// Expects the caller to have made the host active and to have checked that the object has no
// carrier yet. On failure neither carriers_ nor the index has changed.
bool LayoutSession::createInstance(LWItemID object, std::string& error) {
  LWInstance instance = handler_.create(&host_, object);
  if (!instance) {
    const SceneItem* item = scene_.find(object);
    error = "the module made no instance for the object '" + (item ? item->name : "?") + "'";
    return false;
  }
  // The index is taken before the push, when size() is the place the new carrier will get.
  carrierIndex_[object] = carriers_.size();
  carriers_.push_back({object, instance, std::string(), 0, false});
  return true;
}

// The pointer leads into carriers_ and holds only until a carrier is added or removed.
LayoutSession::Carrier* LayoutSession::carrier(LWItemID object) {
  const auto at = carrierIndex_.find(object);
  return at == carrierIndex_.end() ? nullptr : &carriers_[at->second];
}

bool LayoutSession::openInterface(LWItemID object, std::string& error) {
  LWInstance target = instance(object);
  if (!target) {
    const SceneItem* item = scene_.find(object);
    error = "the object '" + (item ? item->name : "?") + "' does not carry the handler";
    return false;
  }
  LWActivateFunc* activate = module_->findServer(LW_REPLACEMENT_INTERFACE_CLASS, TQ_SERVER_NAME);
  if (!activate) {
    error = "the module has no " LW_REPLACEMENT_INTERFACE_CLASS " server named " TQ_SERVER_NAME;
    return false;
  }
  ActiveHost active(host_);
  // The interface server receives the instance itself as its data, where the handler server
  // received the record to fill.
  activate(kHandlerVersion, LayoutHost::Global(), target, module_->serverData());
  return true;
}

std::vector<LWItemID> LayoutSession::carriers() const {
  std::vector<LWItemID> out;
  for (const SceneItem& item : scene_.items(LW_ITEM_OBJECT))
    if (instance(item.id)) out.push_back(item.id);
  return out;
}

LWInstance LayoutSession::instance(LWItemID object) const {
  const auto at = carrierIndex_.find(object);
  return at == carrierIndex_.end() ? nullptr : carriers_[at->second].instance;
}

// The access record describes a move from the previously evaluated frame to this one. At 25 frames
// per second, evaluating 10 and then 12 gives curFrame 10, newFrame 12, curTime 0.4 and newTime
// 0.48. The first evaluation has no previous frame, so both frames are the requested one and
// curFilename is null.
std::optional<std::string> LayoutSession::evaluate(LWItemID object, std::int32_t frame) {
  Carrier* c = carrier(object);
  if (!c) return std::nullopt;
  ActiveHost active(host_);
  LWObjReplacementAccess access{};
  access.objectID = object;
  access.curFrame = c->evaluated ? c->lastFrame : frame;
  access.newFrame = frame;
  access.curTime = double(access.curFrame) / scene_.framesPerSecond;
  access.newTime = double(frame) / scene_.framesPerSecond;
  access.curFilename = c->evaluated && !c->lastFile.empty() ? c->lastFile.c_str() : nullptr;
  access.newFilename = nullptr;
  handler_.evaluate(c->instance, &access);
  c->evaluated = true;
  c->lastFrame = frame;
  // When the module names no file, lastFile keeps the earlier name, and the next evaluation offers
  // that one as curFilename again.
  if (!access.newFilename) return std::nullopt;
  c->lastFile = access.newFilename;
  return c->lastFile;
}

std::vector<std::string> LayoutSession::saveBlock(LWItemID object) {
  Carrier* c = carrier(object);
  if (!c) return {};
  ActiveHost active(host_);
  BlockWriter writer;
  handler_.save(c->instance, writer.state());
  return writer.lines();
}

void LayoutSession::saveScene() {
  for (const Carrier& c : carriers_) {
    std::vector<std::string> lines = saveBlock(c.object);
    if (SceneItem* item = scene_.find(c.object)) {
      item->hasHandler = true;
      item->handlerBlock = std::move(lines);
      // The line numbers belonged to the block as read from the scene file and no longer match the
      // saved lines.
      item->handlerBlockLines.clear();
    }
  }
}

void LayoutSession::loadBlock(LWItemID object, const std::vector<std::string>& lines) {
  Carrier* c = carrier(object);
  if (!c) return;
  ActiveHost active(host_);
  BlockReader reader(lines);
  handler_.load(c->instance, reader.state());
}

bool LayoutSession::addHandler(LWItemID object, LWItemID source) {
  const SceneItem* item = scene_.find(object);
  if (!item || item->kind != LW_ITEM_OBJECT || carrier(object)) return false;
  const Carrier* from = source != LW_NULL_ITEM ? carrier(source) : nullptr;
  if (source != LW_NULL_ITEM && !from) return false;
  // The instance is copied out of the carrier first, because createInstance appends to carriers_
  // and may move its elements, leaving from dangling.
  const LWInstance sourceInstance = from ? from->instance : nullptr;
  ActiveHost active(host_);
  std::string error;
  if (!createInstance(object, error)) return false;
  if (sourceInstance) handler_.copy(sourceInstance, carriers_.back().instance);
  scene_.find(object)->hasHandler = true;
  return true;
}

// An item without a carrier skips straight to the scene removal, whose result is the answer in
// both cases.
bool LayoutSession::removeItem(LWItemID item) {
  const auto at = carrierIndex_.find(item);
  if (at != carrierIndex_.end()) {
    ActiveHost active(host_);
    handler_.destroy(carriers_[at->second].instance);
    carriers_.erase(carriers_.begin() + std::ptrdiff_t(at->second));
    carrierIndex_.clear();
    // Erasing shifts every later carrier down by one, so the index is rebuilt: with three
    // carriers, removing place 1 moves the one at place 2 to 1.
    for (std::size_t i = 0; i < carriers_.size(); ++i) carrierIndex_[carriers_[i].object] = i;
  }
  return scene_.remove(item);
}

}  // namespace tqhost
