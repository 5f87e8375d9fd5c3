// BoltInstance: the bolt of one Layout object that carries the replacement handler: its
// targets, strike mode, the host services it uses and the object file written each frame.
// The host owns instances through the create, destroy and copy callbacks; an instance owns
// its targets.
//
// An instance whose module or host services could not be found is inert: evaluation builds
// nothing for it and the target check keeps its targets.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "lw_layout.h"
#include "target_entry.h"

namespace tq {

struct LayoutState;

inline constexpr std::size_t kNameCapacity = 20;  // 19 characters and the zero
inline constexpr const char* kDefaultObjectName = "tquill.lwo";

inline constexpr std::int32_t kStrikeAllTargets = 0;
inline constexpr std::int32_t kStrikeNearestTarget = 1;
inline constexpr std::int32_t kStrikeOneTarget = 2;
// Most targets one instance has: a scene block gives it no more and the Assign Targets
// dialog assigns no more, so what the dialog assigns survives a save and a load. It keeps a
// damaged block of millions of Target lines from exhausting memory.
inline constexpr std::size_t kMaxTargets = 65535;

// First entry first. Every element is non-null.
using TargetList = std::deque<TargetPtr>;

struct BoltInstance {
  LayoutState* module = nullptr;
  TargetList targets;
  std::int32_t StrikeMode = kStrikeAllTargets;  // any value outside 0 ... 2 builds nothing
  const LWItemInfo* itemInfo = nullptr;
  const LWObjectInfo* objectInfo = nullptr;  // looked up for the host's sake, never read
  const LWSceneInfo* sceneInfo = nullptr;    // looked up again by every evaluation
  char Name[kNameCapacity] = {};             // object file name, "tquill.lwo" when new
};

// The create callback's work: an instance of module (may be null: the instance is then
// inert) with its three services looked up through the module's hostGlobal. Throws only
// std::bad_alloc.
std::unique_ptr<BoltInstance> CreateInstance(LayoutState* module);
// The copy callback's work: destination drops its targets and takes everything of source,
// with copies of its targets in the same order.
void CopyInstance(const BoltInstance& source, BoltInstance& destination);

// Puts entry at the front of the instance's targets. Null is ignored.
void PushTarget(BoltInstance& instance, TargetPtr entry);
// Releases every target, first to last.
void ClearTargets(BoltInstance& instance);

// True when the instance has an item table it can walk.
bool CanEnumerateItems(const BoltInstance& instance);
// Removes every target whose item (of any kind: object, light, camera, bone) has left the
// scene, keeping the others in order. When interactive, each removal first shows "Referenced
// Target Does Not Exist.\nDeleting Reference." ("Invalid Item Reference", OK only). Without
// an item table nothing is removed.
void ValidateTargets(BoltInstance& instance, bool interactive);

}  // namespace tq
