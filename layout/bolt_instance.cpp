/*
 * Creates, copies and empties the per-object bolt records. Creation looks up three host services
 * through the module; copying takes those pointers over without a new lookup but clones the
 * targets, so source and destination share no entry. Old targets leave through ClearTargets.
 */
#include "bolt_instance.h"

#include <cstring>

#include "fixed_text.h"
#include "layout_state.h"

namespace tq {

std::unique_ptr<BoltInstance> CreateInstance(LayoutState* module) {
  auto instance = std::make_unique<BoltInstance>();
  instance->module = module;
  if (module && module->hostGlobal) {
    LWGlobalFunc* global = module->hostGlobal;
    instance->itemInfo =
        static_cast<const LWItemInfo*>(global(LW_ITEM_INFO_NAME, LW_GLOBAL_TRANSIENT));
    instance->objectInfo =
        static_cast<const LWObjectInfo*>(global(LW_OBJECT_INFO_NAME, LW_GLOBAL_TRANSIENT));
    instance->sceneInfo =
        static_cast<const LWSceneInfo*>(global(LW_SCENE_INFO_NAME, LW_GLOBAL_TRANSIENT));
  }
  SetFixedText(instance->Name, kDefaultObjectName);
  return instance;
}

void CopyInstance(const BoltInstance& source, BoltInstance& destination) {
  if (&source == &destination) return;
  // Copies first, so that running out of memory leaves the destination as it was.
  TargetList copies;
  for (const TargetPtr& entry : source.targets)
    copies.push_back(std::make_unique<TargetEntry>(*entry));
  // The old targets have to go through ReleaseTarget before the new list is moved over them.
  ClearTargets(destination);
  destination.module = source.module;
  destination.targets = std::move(copies);
  destination.StrikeMode = source.StrikeMode;
  destination.itemInfo = source.itemInfo;
  destination.objectInfo = source.objectInfo;
  destination.sceneInfo = source.sceneInfo;
  std::memcpy(destination.Name, source.Name, sizeof destination.Name);
}

void PushTarget(BoltInstance& instance, TargetPtr entry) {
  if (entry) instance.targets.push_front(std::move(entry));
}

void ClearTargets(BoltInstance& instance) {
  // Moving out can leave null entries, which the list must not hold, so clear follows at once.
  for (TargetPtr& entry : instance.targets) ReleaseTarget(std::move(entry));
  instance.targets.clear();
}

}  // namespace tq
