/*
 * Gathers what a render needs from the session in one pass over the carriers, asking each for its
 * saved block once and reading its target items from that text.
 */
#include "render_plan.h"

#include "frame_file_names.h"
#include "saved_targets.h"

namespace tqhost {

RenderPlan PlanRender(LayoutSession& session, const FrameRange& range) {
  RenderPlan plan;
  plan.range = range;
  plan.carriers = session.carriers();
  plan.stems = OutputStems(session.host().scene(), plan.carriers);
  plan.digits = FrameDigits(session.host().scene(), range);
  for (LWItemID object : plan.carriers) {
    plan.blocks.push_back(session.saveBlock(object));
    // The entry is added even for a block without targets, so that targets[i] stays in step with
    // carriers[i].
    plan.targets.emplace_back();
    for (const SavedTarget& t : SavedTargets(plan.blocks.back()))
      plan.targets.back().push_back(t.item);
  }
  return plan;
}

}  // namespace tqhost
