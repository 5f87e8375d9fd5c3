// TargetEntry: one target of a bolt: the item struck, its bolt parameters, the strike
// radius and probability, the frames on which it may be struck and its surface file. Also
// the type of the dialogs' working copies, their rows and the parameter clipboard.
//
// Entries are plain values (copying copies everything, the control points included) and
// are handed around as std::unique_ptr; an entry belongs to at most one list at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bolt_parameters.h"
#include "lw_layout.h"

namespace tq {

inline constexpr int kStrikeFrameBytes = 251;
// Frames 0 ... kStrikeFrameCount - 1 (2007) have a bit; every other frame never strikes.
inline constexpr int kStrikeFrameCount = kStrikeFrameBytes * 8;
inline constexpr std::size_t kSurfaceCapacity = 128;  // 127 characters and the zero
// Read into every new entry from the host's current folder, when present.
inline constexpr const char* kDefaultTargetSettingsFile = "default.tgt";

// Frame f is bit (f mod 8) of byte f / 8.
using StrikeFrameSet = std::array<std::uint8_t, kStrikeFrameBytes>;

struct TargetEntry {
  TargetEntry() {
    parameters.BoltSeed = 1;
    parameters.BranchSeed = 1;
    strikeFrames.fill(0xFF);
  }

  LWItemID item = LW_NULL_ITEM;
  BoltParameters parameters;            // SegLen 1, Twist 0.3, seeds 1, the rest 0 and empty
  std::int32_t Flags = 0;               // bit 0: the target that had the focus in Set Parameters
  double StrikeRadius = 0.0;            // largest distance struck; 0 means no limit
  double StrikeProbability = 1.0;       // used when strike frames are drawn, not by evaluation
  std::int32_t row = 0;                 // row of a dialog working copy; unused otherwise
  StrikeFrameSet strikeFrames{};        // every frame set
  char Surface[kSurfaceCapacity] = {};  // surface file path; empty: none
};

using TargetPtr = std::unique_ptr<TargetEntry>;

// An entry for item with the built-in values, then "default.tgt" of the current folder
// read over them (a missing file leaves them). Throws only std::bad_alloc.
TargetPtr NewTargetEntry(LWItemID item);
// Copies every member of source into destination.
void CopyTargetData(const TargetEntry& source, TargetEntry& destination);
// Destroys the entry and everything it owns. Null is ignored.
void ReleaseTarget(TargetPtr entry);
// The entry's item when frame is in its strike-frame set, else LW_NULL_ITEM. Frames outside
// 0 ... 2007 are never in the set.
LWItemID IsStrikeFrame(const TargetEntry& entry, std::int32_t frame);

}  // namespace tq
