// The targets of a block as the module saved it: each "Target" line's item, its seeds, the
// surface file of its "Surface" line and its strike frames, in the block's order. The host
// asks for a saved block to learn what the module holds after loading (default.tgt included).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "block_keys.h"
#include "lw_layout.h"

namespace tqhost {

// Frames 0 to 2007 have a bit each (frame f: bit f mod 8 of byte f / 8); no other frame
// ever strikes.
inline constexpr std::int32_t kStrikeFrameCount = kStrikeFrameBytes * 8;

struct SavedTarget {
  LWItemID item = LW_NULL_ITEM;
  std::string surface;  // "" for none
  // Whether the module holds any surface text at all (blanks only count: a strike of the
  // target then loads a surface, "Default", rather than wearing the one before).
  bool setsSurface = false;
  std::int32_t boltSeed = 1;
  std::int32_t branchSeed = 1;
  std::array<std::uint8_t, kStrikeFrameBytes> strikeFrames = FullFrameSet();

  // Whether the target may be struck on the frame.
  bool mayStrike(std::int32_t frame) const;

 private:
  static std::array<std::uint8_t, kStrikeFrameBytes> FullFrameSet() {
    std::array<std::uint8_t, kStrikeFrameBytes> all{};
    all.fill(0xFF);
    return all;
  }
};

std::vector<SavedTarget> SavedTargets(const std::vector<std::string>& block);

}  // namespace tqhost
