/*
 * Compares the frames to be rendered with the frames that can be struck and, when the range came
 * from an option, with the scene's own frames. It works from the first and last frames actually
 * reached by the step, and each finding adds its own warning.
 */
#include "frame_range_checks.h"

#include <cstdint>

#include "block_keys.h"
#include "text_scanner.h"

namespace tqhost {

namespace {

std::string NeverStruck(std::int64_t first, std::int64_t last) {
  return (first == last ? "frame " + std::to_string(first) + " of the range is"
                        : "frames " + std::to_string(first) + " to " + std::to_string(last) +
                              " of the range are") +
         " never struck: strike frames cover 0 to 2007";
}

// Whether any carrying object's block names a target: without one nothing is ever struck.
bool HasTargets(const Scene& scene) {
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT))
    for (const std::string& line : item.handlerBlock) {
      // Only the first word of a line counts as its key, so "Target" further along a line does not
      // match.
      tq::TextScanner scanner(line);
      std::string key;
      if (scanner.readWord(key) && key == "Target") return true;
    }
  return false;
}

}  // namespace

HostWarnings CheckFrameRange(const Scene& scene, const std::string& sceneFile,
                             const FrameRange& range, const std::string& option) {
  HostWarnings out;
  const std::size_t count = range.count();
  if (count == 0) return out;
  const std::int64_t first = range.first;
  const std::int64_t last = first + std::int64_t(count - 1) * range.step;
  const bool fromOption = !option.empty();
  const std::string where = fromOption ? "--frames " + option : sceneFile;
  if (HasTargets(scene)) {
    // From -10 by 4 the last frame below 0 is -10 + (9 / 4) * 4 = -2. A range that ends below 0
    // uses its own last frame, since the formula could go beyond it.
    if (first < 0) {
      // The last frame of the range below 0.
      const std::int64_t below = last < 0 ? last : first + ((-1 - first) / range.step) * range.step;
      out.push_back({where, fromOption ? 0 : scene.firstFrameLine, NeverStruck(first, below)});
    }
    if (last > kLastStrikeFrame) {
      // From 2000 by 3 the first frame past 2007 is 2000 + (7 / 3 + 1) * 3 = 2009. A range
      // starting past 2007 needs its own case, as the formula would skip its first frame.
      const std::int64_t above =
          first > kLastStrikeFrame
              ? first
              : first + ((kLastStrikeFrame - first) / range.step + 1) * range.step;
      out.push_back({where, fromOption ? 0 : scene.lastFrameLine, NeverStruck(above, last)});
    }
  }
  // With the scene starting at 1 and a step of 3, a range from 5 leaves remainder 1 and is
  // reported, one from -2 leaves 0 and is not.
  if (fromOption && (first - scene.firstFrame) % range.step != 0)
    out.push_back({where, 0,
                   "frame " + std::to_string(first) + " is not one of the scene's frames (" +
                       std::to_string(scene.firstFrame) + " by " + std::to_string(range.step) +
                       "): the files cannot be those of a whole run"});
  if (fromOption && (first < scene.firstFrame || last > scene.lastFrame))
    out.push_back({where, 0,
                   "the range reaches outside the scene's frames " +
                       std::to_string(scene.firstFrame) + " to " + std::to_string(scene.lastFrame) +
                       ": the frames outside it are rendered all the same"});
  return out;
}

}  // namespace tqhost
