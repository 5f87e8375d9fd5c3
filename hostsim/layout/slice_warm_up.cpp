#include "slice_warm_up.h"

#include "bolt_file.h"
#include "module_state.h"

namespace tqhost {

namespace {

std::int32_t TimesFrame(std::int32_t seed, std::int32_t frame) {
  return std::int32_t(std::uint32_t(seed) * std::uint32_t(frame));
}

// A strike that resets both sources before its first draw: what it draws does not depend
// on any draw before it.
bool ResetsBothSources(const SavedTarget& t, std::int32_t frame) {
  return TimesFrame(t.boltSeed, frame) > 0 && TimesFrame(t.branchSeed, frame) > 0;
}

struct SliceNeeds {
  bool randomState = false;  // a strike of the slice may draw from sources left before it
  bool surface = false;      // a target without a surface may be struck in the slice
};

SliceNeeds NeedsOf(const std::vector<std::vector<SavedTarget>>& targets, const FrameRange& slice) {
  SliceNeeds needs;
  for (std::int64_t f = slice.first; f <= slice.last; f += slice.step) {
    const auto frame = std::int32_t(f);
    for (const std::vector<SavedTarget>& carrier : targets)
      for (const SavedTarget& t : carrier) {
        if (!t.mayStrike(frame)) continue;
        if (!ResetsBothSources(t, frame)) needs.randomState = true;
        if (!t.setsSurface) needs.surface = true;
      }
    // Past the last strike frame nothing more can be struck.
    if (f >= kStrikeFrameCount || (needs.randomState && needs.surface)) break;
  }
  return needs;
}

// Whether the frame may strike a target at all, or only one with a surface.
bool MayStrike(const std::vector<std::vector<SavedTarget>>& targets, std::int32_t frame,
               bool withSurfaceOnly) {
  for (const std::vector<SavedTarget>& carrier : targets)
    for (const SavedTarget& t : carrier)
      if (t.mayStrike(frame) && (!withSurfaceOnly || t.setsSurface)) return true;
  return false;
}

}  // namespace

std::vector<std::int32_t> AllFramesBefore(std::int32_t from, std::int32_t step,
                                          std::int32_t until) {
  std::vector<std::int32_t> frames;
  if (step < 1) return frames;
  for (std::int64_t frame = from; frame < until; frame += step)
    frames.push_back(std::int32_t(frame));
  return frames;
}

std::vector<std::int32_t> FramesReachingSlice(const std::vector<std::vector<SavedTarget>>& targets,
                                              std::int32_t from, const FrameRange& slice,
                                              bool defaultsMayChange) {
  std::vector<std::int32_t> frames;
  if (slice.step < 1 || slice.first > slice.last) return frames;
  const SliceNeeds needs = NeedsOf(targets, slice);
  if (!needs.randomState && !needs.surface && !defaultsMayChange) return frames;
  const bool surfaceOnly = !needs.randomState && !defaultsMayChange;
  for (std::int64_t f = from; f < slice.first && f < kStrikeFrameCount; f += slice.step)
    if (MayStrike(targets, std::int32_t(f), surfaceOnly)) frames.push_back(std::int32_t(f));
  return frames;
}

bool DefaultsMayChange() {
  tq::BoltDefaults defaults;
  (void)tq::ReadBoltFileAt(tq::kDefaultsFileName, defaults);
  return defaults.MakeCurve != 0;
}

std::size_t WarmUp(LayoutSession& session, const std::vector<LWItemID>& carriers,
                   const std::vector<std::int32_t>& frames, const std::function<bool()>& stopped) {
  std::size_t done = 0;
  for (; done < frames.size() && !(stopped && stopped()); ++done)
    for (LWItemID object : carriers) (void)session.evaluate(object, frames[done]);
  return done;
}

}  // namespace tqhost
