// LayoutState: the Layout module's record, made by its startup and passed back by the host with
// every server activation: the part every module has (module_state.h), the handler record the
// latest handler activation filled, and the surface of the target struck last. The module's
// TqModuleStartup and TqModuleShutdown (module_state.h) make and free this record.
#pragma once

#include <memory>

#include "geometry_sink.h"
#include "lw_layout.h"
#include "module_state.h"

namespace tq {

struct LayoutState : ModuleState {
  LWObjReplacementHandler* handlerRecord = nullptr;
  std::unique_ptr<SurfaceBlock> currentSurface;  // the surface most recently loaded, or none
};

}  // namespace tq
