// The targets of a block as the module saved it: each "Target" line's item and the surface
// file of its "Surface" line, in the block's order. The host asks for a saved block to learn
// what the module holds after loading (default.tgt included).
#pragma once

#include <string>
#include <vector>

#include "lw_layout.h"

namespace tqhost {

struct SavedTarget {
  LWItemID item = LW_NULL_ITEM;
  std::string surface;  // "" for none
};

std::vector<SavedTarget> SavedTargets(const std::vector<std::string>& block);

}  // namespace tqhost
