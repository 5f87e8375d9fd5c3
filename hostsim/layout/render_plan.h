// RenderPlan: what a render settles once, after the module has loaded the scene's blocks and
// before the first frame: the frames, the carrying objects in scene order, the file stem of
// each (OutputStems), the digits of every frame file's number (FrameDigits), and the block
// each carrier's instance saves right after loading, so that what the module holds
// (default.tgt included) is asked for once and serves the surface checks and the report.
#pragma once

#include <string>
#include <vector>

#include "layout_session.h"
#include "lw_layout.h"
#include "scene_render.h"

namespace tqhost {

struct RenderPlan {
  FrameRange range;
  std::vector<LWItemID> carriers;
  std::vector<std::string> stems;  // stems[i]: the file name stem of carriers[i]
  int digits = 4;
  std::vector<std::vector<std::string>> blocks;  // blocks[i]: what carriers[i] saved
  std::vector<std::vector<LWItemID>> targets;    // targets[i]: the items blocks[i] targets
};

RenderPlan PlanRender(LayoutSession& session, const FrameRange& range);

}  // namespace tqhost
