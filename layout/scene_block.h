// The instance's block in the host's scene file: "Version 1", "StrikeMode", "Name", then per
// target, last target first, a "  Target 0x<item>" line with its parameters, "Surface" and
// the "Strike" bytes that are not 255, and "End". One host read or write call per line, without
// terminators. Only the text mode (LW_IO_TEXT) is read and written.
#pragma once

#include "bolt_instance.h"
#include "lw_layout.h"

namespace tq {

// Lines are asked for with this capacity, room enough for the longest line the save
// writes (a 127-character surface path).
inline constexpr std::int32_t kSceneLineCapacity = 1024;

void SaveInstance(const BoltInstance& instance, const LWSaveState& state);

// Applies the block's lines up to "End" or its end. Each "Target" line adds a new entry
// (NewTargetEntry, so "default.tgt" applies) at the front, so a block the save wrote loads
// in the order the instance had (save then load is the identity). Sound
// handling of damaged lines: a "Target" without a usable 32-bit number starts no entry and
// its parameter lines are skipped; "Strike" indices outside 0 ... 250 are skipped; "Name"
// and "Surface" take the rest of their line, cut to fit their field, and leave the member
// unchanged when it is empty. Throws only std::bad_alloc.
void LoadInstance(BoltInstance& instance, const LWLoadState& state);

}  // namespace tq
