// The reference check of an instance's targets against the scene's items.
#include <unordered_set>

#include "bolt_instance.h"
#include "message_box.h"
#include "scene_items.h"

namespace tq {

bool CanEnumerateItems(const BoltInstance& instance) {
  return instance.itemInfo && instance.itemInfo->first && instance.itemInfo->next;
}

void ValidateTargets(BoltInstance& instance, bool interactive) {
  // Without an item table nothing can be shown to be missing, and nothing is thrown away.
  if (!CanEnumerateItems(instance)) return;
  // One walk of the scene, so the check stays linear in items plus targets.
  std::unordered_set<LWItemID> present;
  ForEachSceneItem(*instance.itemInfo, [&present](LWItemID id) {
    present.insert(id);
    return true;
  });
  TargetList kept;
  for (TargetPtr& entry : instance.targets) {
    if (present.count(entry->item)) {
      kept.push_back(std::move(entry));
      continue;
    }
    if (interactive)
      ShowMessageBox(instance.module, "Referenced Target Does Not Exist.\nDeleting Reference.",
                     "Invalid Item Reference", TQ_MB_OK);
    ReleaseTarget(std::move(entry));
  }
  instance.targets = std::move(kept);
}

}  // namespace tq
