// The bolt command's corrections of what the panel returned, applied in this order: SegLen
// from the level or the length setting; new random seeds (shape first, then branch);
// SegLen below kMinSegLen (or not a number) raised to it; Twist kept within 0 ... kMaxTwist
// (not a number counts as 0); negative Branches made 0. Sides and radii pass unchanged.
#pragma once

#include "modeler_state.h"
#include "module_context.h"

namespace tq {

inline constexpr double kMaxTwist = 1.4;

void CorrectBoltSettings(ModelerState& state, ModuleContext& context);

}  // namespace tq
