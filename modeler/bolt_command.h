// BoltCommand: the CommandSequence server's run. The panel edits the settings (cancel: the
// run ends and nothing changes); the settings are corrected; a mesh edit is begun; the
// selected points of the primary layer, in the host's order, become the defaults' control
// points; the bolt is generated through them and added as lines, curves or tubes. A run
// that would add kPointLimit points or more (or a bolt the generator refuses as too large)
// shows the point-limit message and is discarded; fewer than 2 selected points show the
// two-point message. The settings stay stored either way. A host that gives no mesh edit
// ends the run without changing the object.
#pragma once

#include "modeler_state.h"
#include "module_context.h"

namespace tq {

inline constexpr const char* kTooFewPointsMessage = "This operation requires 2 or more points.";
inline constexpr const char* kPointLimitMessage = "Object exceeds LightWave's point limit!";
inline constexpr const char* kPointLimitAdvice = "Simplify parameters and try again.";

void BoltCommand(ModelerState& state, ModuleContext& context);

}  // namespace tq
