#include "evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "bolt_emission.h"
#include "bolt_generator.h"
#include "fixed_text.h"
#include "layout_state.h"
#include "lwob_builder.h"
#include "matrix4x3.h"
#include "scene_items.h"
#include "strike_selection.h"
#include "surface_file.h"

namespace tq {

namespace {

struct Candidate {
  const TargetEntry* target;
  Vector3 local;  // the target in the source's own axes
  double d2;
};

std::int32_t TimesFrame(std::int32_t seed, std::int32_t frame) {
  return std::int32_t(std::uint32_t(seed) * std::uint32_t(frame));
}

bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The fewest nodes the target's bolt to end can have: its main chain alone. In length mode
// the chain's piece count does not depend on the draws (each half of a split is
// hl * sqrt(1 + Twist^2) long), so it is counted from the lengths, with a margin that
// rounding cannot cross: the count is never above the real one. 1 where nothing is known.
std::int64_t FewestNodes(const BoltParameters& t, const Vector3& end) {
  const double hl = 0.5 * lengthOf(end);
  const double grow = 0.5 * std::sqrt(1.0 + t.Twist * t.Twist);
  if (t.SegmentLimit != 0 || !(hl > 0.0) || !std::isfinite(hl) || !std::isfinite(grow)) return 1;
  const double segLen = t.SegLen >= kMinSegLen ? t.SegLen : kMinSegLen;
  constexpr double kMargin = 1e-9;
  // Past this many levels a chain has more points than any object file holds.
  constexpr int kEnoughLevels = 17;
  int levels = 1;  // the first split is always made
  for (double h = hl; levels < kEnoughLevels && h * (1.0 - kMargin) > segLen * (1.0 + kMargin);
       h *= grow)
    ++levels;
  return (std::int64_t(1) << levels) + 1;
}

// A strike whose seeds, times the frame, are both positive resets both random sources, so
// what it and every later strike draw does not depend on the strikes before it.
bool ResetsBothSources(const TargetEntry& target, std::int32_t frame) {
  return TimesFrame(target.parameters.BoltSeed, frame) > 0 &&
         TimesFrame(target.parameters.BranchSeed, frame) > 0;
}

class FrameEvaluation {
 public:
  FrameEvaluation(BoltInstance& instance, LayoutState& module, const LWObjReplacementAccess& access,
                  double step, LwobBuffers& buffers)
      : instance_(instance),
        module_(module),
        items_(*instance.itemInfo),
        mode_(instance.StrikeMode),
        frame_(access.newFrame),
        object_(access.objectID),
        time_(access.newTime + step),
        builder_(std::string(FixedText(instance.Name)), &buffers) {
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    builder_.Begin();
    builder_.ExpectPoints(1);
    builder_.AddPoints(1, origin);
    builder_.End();
    source_ = position(object_, LW_PARAM_WORLD_POSITION);
    Matrix4x3 axes{};
    axes.setRows(position(object_, LW_PARAM_RIGHT), position(object_, LW_PARAM_UP),
                 position(object_, LW_PARAM_FORWARD), Vector3{0.0, 0.0, 0.0});
    toLocal_ = mode_ == kStrikeOneTarget ? transpose(axes) : inverse(axes);
  }

  // The candidate test: a strike frame, within the radius, and a defined place to strike.
  bool test(const TargetEntry& target, Candidate& out) const {
    const LWItemID item = IsStrikeFrame(target, frame_);
    if (item == LW_NULL_ITEM) return false;
    const Vector3 offset = subtract(position(item, LW_PARAM_WORLD_POSITION), source_);
    out.target = &target;
    out.local = transformPoint(offset, toLocal_);
    out.d2 = mode_ == kStrikeAllTargets ? squaredLength(out.local) : squaredLength(offset);
    return IsWithinStrikeRadius(out.d2, target.StrikeRadius) && IsFinite(out.local);
  }

  // How much of a strike's bolt is built. NotBuilt: the caller knows it could not be written
  // and that no later bolt draws from where it would have left the random sources. UpToRoom:
  // the caller knows that no bolt written later draws from there, so a bolt larger than the
  // file's room is left unfinished (it would not be written whole either). All else is done.
  enum class Build { Whole, UpToRoom, NotBuilt };
  void strike(const Candidate& c, Build build = Build::Whole) {
    const TargetEntry& target = *c.target;
    const BoltParameters& t = target.parameters;
    // Every field is set here, so one record serves all strikes of the frame and its point
    // storage is made once. The target's control points would be replaced at once: not copied.
    BoltParameters& p = params_;
    p.label = t.label;
    p.SegLen = t.SegLen;
    p.Twist = t.Twist;
    p.Branches = t.Branches;
    p.SegmentLimit = t.SegmentLimit;
    p.MakeCurve = t.MakeCurve;
    p.BoltSeed = TimesFrame(t.BoltSeed, frame_);
    p.BranchSeed = TimesFrame(t.BranchSeed, frame_);
    p.controlPoints.clear();
    p.controlPoints.append(Vector3{0.0, 0.0, 0.0});
    p.controlPoints.append(c.local);
    module_.defaults.MakeCurve = 0;
    const int limit = build == Build::UpToRoom
                          ? int(std::min<std::size_t>(builder_.room(), std::size_t(kMaxBoltNodes)))
                          : kMaxBoltNodes;
    const BoltPtr bolt =
        build != Build::NotBuilt ? GenerateBolt(module_.generator, p, limit) : nullptr;
    if (target.Surface[0] != '\0') {
      module_.currentSurface.reset();
      module_.currentSurface = LoadSurfaceBlock(std::string(FixedText(target.Surface)));
    }
    // A bolt that does not fit the file's point numbers is left out whole.
    if (bolt)
      EmitBolt(module_.currentSurface.get(), module_.defaults.MakeCurve != 0, builder_, *bolt,
               builder_.room());
  }

  // Every struck target in order. Once the file has no room for a bolt, generating it changes
  // nothing written except the random sources, so it is skipped where a later strike of this
  // frame that resets both sources is reached through bolts that cannot be written either:
  // that strike and all after it then draw exactly as they would have. Where only the bolts
  // between it and that strike cannot be written, it is built only as far as the room left:
  // once larger, it would not be written, and no bolt written later draws from where it stops.
  //
  // Room only shrinks and a bolt of n nodes fits whenever one of more nodes does, so "strikes
  // i to j all fail to fit" is "the fewest of them fails to fit". The nearest resetting strike
  // after i gives the largest such fewest (a run reaching a later one passes through it), so
  // one backward pass finds, for each strike, the bounds its skip and its stop are decided by.
  void strikeAll(const std::vector<Candidate>& struck) {
    constexpr std::int64_t kNoReset = -1;  // no resetting strike follows: built whole
    constexpr std::int64_t kNoneBetween = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> skipBound(struck.size(), kNoReset);
    std::vector<std::int64_t> stopBound(struck.size(), kNoReset);
    // The fewest nodes over strikes k up to and including the first resetting one from k,
    // and over those before it only.
    std::int64_t toReset = kNoReset;
    std::int64_t beforeReset = kNoReset;
    for (std::size_t k = struck.size(); k-- > 0;) {
      const std::int64_t fewest = FewestNodes(struck[k].target->parameters, struck[k].local);
      if (toReset != kNoReset) skipBound[k] = std::min(fewest, toReset);
      stopBound[k] = beforeReset;
      if (ResetsBothSources(*struck[k].target, frame_)) {
        toReset = fewest;
        beforeReset = kNoneBetween;
      } else if (toReset != kNoReset) {
        toReset = std::min(fewest, toReset);
        beforeReset = std::min(fewest, beforeReset);
      }
    }
    for (std::size_t i = 0; i < struck.size(); ++i) {
      Build build = Build::Whole;
      if (skipBound[i] != kNoReset && !builder_.fits(skipBound[i]))
        build = Build::NotBuilt;
      else if (stopBound[i] != kNoReset &&
               (stopBound[i] == kNoneBetween || !builder_.fits(stopBound[i])))
        build = Build::UpToRoom;
      strike(struck[i], build);
    }
  }

  bool run() {
    Candidate c{};
    if (mode_ == kStrikeAllTargets) {
      std::vector<Candidate> struck;
      for (const TargetPtr& target : instance_.targets)
        if (test(*target, c)) struck.push_back(c);
      strikeAll(struck);
    } else if (mode_ == kStrikeNearestTarget) {
      Candidate nearest{};
      bool any = false;
      for (const TargetPtr& target : instance_.targets) {
        if (!test(*target, c)) continue;
        if (!any || c.d2 < nearest.d2) nearest = c;
        any = true;
      }
      if (any) strike(nearest);
    } else {
      std::vector<Candidate> candidates;
      for (const TargetPtr& target : instance_.targets)
        if (test(*target, c)) candidates.push_back(c);
      if (!candidates.empty())
        strike(candidates[OneTargetIndex(frame_, object_, candidates.size())]);
    }
    return builder_.Finish();
  }

 private:
  Vector3 position(LWItemID item, std::int32_t code) const {
    double out[3] = {0.0, 0.0, 0.0};
    items_.param(item, code, time_, out);
    return Vector3{out[0], out[1], out[2]};
  }

  BoltInstance& instance_;
  LayoutState& module_;
  const LWItemInfo& items_;
  const std::int32_t mode_;
  const std::int32_t frame_;
  const LWItemID object_;
  const double time_;
  LwobBuilder builder_;
  Vector3 source_{};
  Matrix4x3 toLocal_{};
  BoltParameters params_;
};

}  // namespace

bool EvaluateInstance(BoltInstance& instance, LWObjReplacementAccess& access,
                      LayoutModule& layout) {
  LayoutState* module = instance.module;
  if (!module || !module->hostGlobal || !CanEnumerateItems(instance) || !instance.itemInfo->param)
    return false;
  const std::int32_t count = CountSceneItems(*instance.itemInfo);
  if (count != layout.lastItemCount) {
    ValidateTargets(instance, false);
    layout.lastItemCount = count;
  }
  if (instance.StrikeMode < kStrikeAllTargets || instance.StrikeMode > kStrikeOneTarget)
    return false;
  instance.sceneInfo =
      static_cast<const LWSceneInfo*>(module->hostGlobal(LW_SCENE_INFO_NAME, LW_GLOBAL_TRANSIENT));
  if (!instance.sceneInfo) return false;
  // Without a usable frame rate there is no next frame: positions are taken at the frame.
  const double fps = instance.sceneInfo->framesPerSecond;
  const double step = fps > 0.0 && std::isfinite(fps) ? 1.0 / fps : 0.0;
  access.newFilename = instance.Name;
  return FrameEvaluation(instance, *module, access, step, layout.objectBuffers).run();
}

}  // namespace tq
