// Scene: what the replacement Layout host knows of a scene: its frame range and rate, and its
// items (objects, lights, cameras, bones) with names, keyframed motion and, for objects that
// carry the Thunderquill replacement handler, the handler's scene block.
//
// Item identifiers are given by kind and order: the n-th item of a kind (n from 1) has
// kind base + n, with the bases 0x10000000 objects, 0x20000000 lights, 0x30000000 cameras and
// 0x40000000 bones. The same scene file therefore always gives the same identifiers, none is
// 0, and all stay below 2^31 so that a module reading them back as signed 32-bit numbers
// keeps them. Removing an item keeps the identifiers of the others.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "item_motion.h"
#include "lw_layout.h"

namespace tqhost {

inline constexpr int kItemKinds = 4;  // LW_ITEM_OBJECT ... LW_ITEM_BONE
inline constexpr std::uint32_t kItemsPerKind = 0x0FFFFFFF;

// The identifier base of a kind, and the keyword a scene file names it with.
std::uint32_t KindBase(int kind);
const char* KindKeyword(int kind);

// Bytes [begin, end) of the text a scene was read from, line terminators included.
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct SceneItem {
  int kind = LW_ITEM_OBJECT;
  LWItemID id = LW_NULL_ITEM;
  std::string name;
  std::vector<Keyframe> keys;
  bool hasHandler = false;                // objects only
  std::vector<std::string> handlerBlock;  // the block's lines, as the module reads them
  // Where the block came from in the scene file, for messages: the Plugin line and the line
  // of each block line; empty for a block the module saved.
  int handlerLine = 0;
  std::vector<int> handlerBlockLines;
  // Where the item stood in the file it was read from, so that an edit can rewrite one
  // block and keep every other byte: its lines from its first to its last (Key or EndPlugin)
  // line, and the block from its Plugin line to its EndPlugin line (empty without one).
  TextSpan lines;
  TextSpan pluginLines;
};

// Lookups by identifier, first and next are constant time: the module walks the items on
// every evaluation. References returned stay valid until the next addItem or remove.
class Scene {
 public:
  std::int32_t firstFrame = 1;
  std::int32_t lastFrame = 60;
  std::int32_t frameStep = 1;
  double framesPerSecond = 30.0;
  // The file lines of FirstFrame and LastFrame, for messages; 0 when the file gave none.
  int firstFrameLine = 0;
  int lastFrameLine = 0;

  // Appends an item of the kind (0 to 3) with the next identifier of that kind; false when
  // the kind has no identifiers left.
  bool addItem(int kind, const std::string& name, LWItemID& id);
  // Null when no item has the identifier.
  SceneItem* find(LWItemID id);
  const SceneItem* find(LWItemID id) const;
  // The first item with exactly this name, kinds in order; null when there is none.
  const SceneItem* findByName(const std::string& name) const;
  // The first item of the kind and the next one of the same kind, or null.
  const SceneItem* first(int kind) const;
  const SceneItem* next(LWItemID id) const;
  // The identifier of the next item of the same kind, or LW_NULL_ITEM: the walk the module
  // makes on every evaluation. Inline: the host's enumeration entry is this and nothing more.
  LWItemID nextId(LWItemID id) const {
    const std::uint32_t number = id & kItemsPerKind;
    // Without gaps the next is the next number: one compare that falls through, and no load
    // the next step waits on (a table load would be a latency on every step).
    if (number - 1u < denseSteps_[id >> 28]) [[likely]]
      return id + 1;
    const std::uint32_t kind = (id >> 28) - 1u;
    if (kind >= std::uint32_t(kItemKinds)) return LW_NULL_ITEM;
    const std::vector<LWItemID>& following = following_[kind];
    return number < following.size() ? following[number] : LW_NULL_ITEM;
  }
  // False when no item has the identifier.
  bool remove(LWItemID id);

  // The items of one kind in order.
  const std::vector<SceneItem>& items(int kind) const { return kinds_[kind]; }
  std::size_t itemCount() const { return index_.size(); }

 private:
  void reindex(int kind);

  std::size_t positionOf(LWItemID id, bool& found) const;

  std::vector<SceneItem> kinds_[kItemKinds];
  std::vector<LWItemID> ids_[kItemKinds];            // the identifiers of kinds_, in the same order
  std::unordered_map<LWItemID, std::size_t> index_;  // identifier to position in its kind
  std::uint32_t issued_[kItemKinds] = {0, 0, 0, 0};  // identifiers handed out per kind
  // following_[kind][n]: the identifier after the item of that kind whose number is n (the
  // identifier's low 28 bits), LW_NULL_ITEM after the last and for numbers of no item.
  std::vector<LWItemID> following_[kItemKinds];
  // denseSteps_[id >> 28]: for a kind whose items are numbered 1 to issued_ with none removed,
  // the numbers whose next is the next number (issued_ - 1), else 0; one entry for each value
  // of an identifier's top four bits, so that any identifier indexes it unchecked.
  std::uint32_t denseSteps_[16] = {};
  // Where the item next() returned last stands: a walk asks for the one after it, once per
  // item on every evaluation of every carrier, and then needs no lookup. Checked before use.
  mutable std::size_t walked_ = 0;
};

// "no object named 'NAME'", with the scene's object it was most likely meant as.
std::string NoObjectNamed(const Scene& scene, const std::string& name);

// The object named name that carries the handler, for the commands that open an object's
// interface; false with the reason (no such object, or it carries no handler).
bool FindCarryingObject(const Scene& scene, const std::string& name, LWItemID& id,
                        std::string& why);

}  // namespace tqhost
