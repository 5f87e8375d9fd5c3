// The scene's items as the host enumerates them: objects, lights, cameras and bones, in
// this order, each kind from its first item to its last.
#pragma once

#include <cstdint>

#include "lw_layout.h"

namespace tq {

inline constexpr std::int32_t kItemKinds[] = {LW_ITEM_OBJECT, LW_ITEM_LIGHT, LW_ITEM_CAMERA,
                                              LW_ITEM_BONE};

// Calls visit(item) for every item until it returns false. info must have first and next.
template <class Visit>
void ForEachSceneItem(const LWItemInfo& info, Visit&& visit) {
  for (const std::int32_t kind : kItemKinds)
    for (LWItemID item = info.first(kind, LW_NULL_ITEM); item != LW_NULL_ITEM;
         item = info.next(item))
      if (!visit(item)) return;
}

inline std::int32_t CountSceneItems(const LWItemInfo& info) {
  std::int32_t count = 0;
  ForEachSceneItem(info, [&count](LWItemID) {
    ++count;
    return true;
  });
  return count;
}

}  // namespace tq
