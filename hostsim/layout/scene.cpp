/*
 * Stores the items of a scene by kind and keeps lookup, walking and removal consistent. The item
 * list of a kind, its identifier list, the position index and the next-item tables all describe
 * the same items, so addItem and remove each bring all of them up to date. The functions at the
 * end find an object by name and word the reason when that fails.
 */
#include "scene.h"

#include <algorithm>

#include "closest_name.h"

namespace tqhost {

namespace {

bool ValidKind(int kind) {
  return kind >= 0 && kind < kItemKinds;
}

int KindOf(LWItemID id) {
  // 0x20000003 gives 2 - 1 = 1, a light; an identifier whose top four bits are 0 gives -1, which
  // ValidKind refuses.
  return int(id >> 28) - 1;
}

}  // namespace

std::uint32_t KindBase(int kind) {
  return std::uint32_t(kind + 1) << 28;
}

const char* KindKeyword(int kind) {
  switch (kind) {
    case LW_ITEM_OBJECT:
      return "Object";
    case LW_ITEM_LIGHT:
      return "Light";
    case LW_ITEM_CAMERA:
      return "Camera";
    default:
      return "Bone";
  }
}

bool Scene::addItem(int kind, const std::string& name, LWItemID& id) {
  if (!ValidKind(kind) || issued_[kind] >= kItemsPerKind) return false;
  SceneItem item;
  item.kind = kind;
  // issued_ counts identifiers handed out, not items present, so the number of a removed item is
  // not given again.
  item.id = KindBase(kind) + ++issued_[kind];
  item.name = name;
  id = item.id;
  index_[id] = kinds_[kind].size();
  kinds_[kind].push_back(std::move(item));
  ids_[kind].push_back(id);
  std::vector<LWItemID>& following = following_[kind];
  following.resize(std::size_t(issued_[kind]) + 1, LW_NULL_ITEM);
  // The item that was last until now gets the new one as its next. The table is indexed by number,
  // not by position, so this also holds after removals.
  if (ids_[kind].size() > 1) following[ids_[kind][ids_[kind].size() - 2] & kItemsPerKind] = id;
  // The counts agree only while nothing of the kind was removed. With three items the value is 2:
  // numbers 1 and 2 step by one, and 3 falls to the table, which ends the walk.
  if (issued_[kind] == ids_[kind].size()) denseSteps_[id >> 28] = issued_[kind] - 1;
  return true;
}

SceneItem* Scene::find(LWItemID id) {
  const auto at = index_.find(id);
  return at == index_.end() ? nullptr : &kinds_[KindOf(id)][at->second];
}

const SceneItem* Scene::find(LWItemID id) const {
  return const_cast<Scene*>(this)->find(id);
}

const SceneItem* Scene::findByName(const std::string& name) const {
  for (const auto& kind : kinds_)
    for (const SceneItem& s : kind)
      if (s.name == name) return &s;
  return nullptr;
}

const SceneItem* Scene::first(int kind) const {
  if (!ValidKind(kind) || kinds_[kind].empty()) return nullptr;
  return &kinds_[kind].front();
}

std::size_t Scene::positionOf(LWItemID id, bool& found) const {
  const int k = KindOf(id);
  found = false;
  if (!ValidKind(k)) return 0;
  const std::vector<LWItemID>& ids = ids_[k];
  // One remembered position serves all kinds, so it counts only if the identifier standing there
  // is the one asked for.
  std::size_t position = walked_;
  if (position >= ids.size() || ids[position] != id) {
    const auto at = index_.find(id);
    if (at == index_.end()) return 0;
    position = at->second;
  }
  found = true;
  return position;
}

const SceneItem* Scene::next(LWItemID id) const {
  bool found = false;
  const std::size_t position = positionOf(id, found);
  // Kind 0 merely gives the reference something to bind to when the identifier was not found.
  const auto& kind = kinds_[found ? KindOf(id) : 0];
  if (!found || position + 1 >= kind.size()) return nullptr;
  walked_ = position + 1;
  return &kind[position + 1];
}

bool Scene::remove(LWItemID id) {
  const auto at = index_.find(id);
  if (at == index_.end()) return false;
  const int kind = KindOf(id);
  denseSteps_[id >> 28] = 0;
  // The position is read through at, so both erasures must come before the index entry goes.
  kinds_[kind].erase(kinds_[kind].begin() + std::ptrdiff_t(at->second));
  ids_[kind].erase(ids_[kind].begin() + std::ptrdiff_t(at->second));
  index_.erase(at);
  reindex(kind);
  return true;
}

void Scene::reindex(int kind) {
  const std::vector<LWItemID>& ids = ids_[kind];
  std::vector<LWItemID>& following = following_[kind];
  // Clearing first drops the links of the removed item and of an item that has become the last.
  std::fill(following.begin(), following.end(), LW_NULL_ITEM);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    index_[ids[i]] = i;
    if (i + 1 < ids.size()) following[ids[i] & kItemsPerKind] = ids[i + 1];
  }
}

std::string NoObjectNamed(const Scene& scene, const std::string& name) {
  std::vector<std::string> names;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) names.push_back(item.name);
  return "no object named '" + name + "'" + DidYouMean(name, names);
}

bool FindCarryingObject(const Scene& scene, const std::string& name, LWItemID& id,
                        std::string& why) {
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (item.name != name) continue;
    // The first object of that name decides, even if a later one of the same name carries the
    // handler.
    if (!item.hasHandler) {
      why = "the object '" + name + "' does not carry the Thunderquill handler";
      return false;
    }
    id = item.id;
    return true;
  }
  why = NoObjectNamed(scene, name);
  return false;
}

}  // namespace tqhost
