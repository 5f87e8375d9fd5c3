#include "bolt_command.h"

#include "bolt_generator.h"
#include "bolt_geometry.h"
#include "bolt_panel.h"
#include "bolt_settings.h"
#include "host_messages.h"
#include "mesh_edit_session.h"
#include "point_limit.h"

namespace tq {

namespace {

// Point-scan callback: collects the selected points; 0 lets the scan go on.
std::int32_t CollectSelectedPoint(void* userData, const EDPointInfo* info) {
  if (!userData || !info || !(info->flags & EDDF_SELECT)) return 0;
  try {
    auto& state = *static_cast<ModelerState*>(userData);
    state.defaults.controlPoints.append({info->position[0], info->position[1], info->position[2]});
  } catch (...) {
    // No exception may reach the host; a point that cannot be stored is left out.
  }
  return 0;
}

}  // namespace

void BoltCommand(ModelerState& state, ModuleContext& context) {
  state.pointsAdded = 0;
  if (!RunBoltPanel(state, context)) return;
  CorrectBoltSettings(state, context);

  MeshEditSession edit(state);
  if (!edit.active()) return;
  MeshEditOp& mesh = *state.meshEdit;
  state.defaults.controlPoints.clear();
  mesh.pointScan(mesh.state, CollectSelectedPoint, &state, 0);

  if (state.defaults.controlPoints.count() < 2) {
    ShowMessage(state.hostGlobal, kTooFewPointsMessage, nullptr);
  } else if (BoltPtr bolt = GenerateBolt(state.generator, state.defaults)) {
    AddBoltGeometry(state, *bolt);
  } else {
    state.pointsAdded = kPointLimit;  // too large to build at all
  }

  if (state.pointsAdded >= kPointLimit) {
    ShowMessage(state.hostGlobal, kPointLimitMessage, kPointLimitAdvice);
    edit.end(EDERR_USERABORT, 0);
  } else {
    edit.end(EDERR_NONE, 1);
  }
}

}  // namespace tq
