#include "bolt_settings.h"

#include "bolt_generator.h"

namespace tq {

void CorrectBoltSettings(ModelerState& state, ModuleContext& context) {
  BoltDefaults& d = state.defaults;
  d.SegLen =
      d.SegmentLimit != 0 ? double(context.subdivideLevelSetting) : context.segmentLengthSetting;
  if (state.randomShapeSeed) d.BoltSeed = context.seeds.next();
  if (state.randomBranchSeed) d.BranchSeed = context.seeds.next();
  if (!(d.SegLen >= kMinSegLen)) d.SegLen = kMinSegLen;
  if (!(d.Twist >= 0.0))
    d.Twist = 0.0;
  else if (d.Twist > kMaxTwist)
    d.Twist = kMaxTwist;
  if (d.Branches < 0) d.Branches = 0;
}

}  // namespace tq
