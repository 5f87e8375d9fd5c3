// ModelerState: the Modeler module's record, made by its startup and passed back by the host
// with every server activation: the part every module has (module_state.h), the local
// structure of the server being activated (the other one null), the mesh edit of a command
// run, and the bolt panel's settings that the defaults file does not hold. The module's
// TqModuleStartup and TqModuleShutdown (module_state.h) make and free this record.
#pragma once

#include <cstdint>

#include "lw_modeler.h"
#include "module_state.h"

namespace tq {

struct ModelerState : ModuleState {
  LWModCommand* commandLocal = nullptr;   // set by the CommandSequence activation
  LWObjectImport* loaderLocal = nullptr;  // set by the ObjectLoader activation
  MeshEditOp* meshEdit = nullptr;         // exists only during one command run
  // The bolt panel's tube and seed settings, kept while the module stays loaded.
  std::int32_t sides = 1;
  double startRadius = 1.0;
  double endRadius = 1.0;
  std::int32_t randomShapeSeed = 1;
  std::int32_t randomBranchSeed = 1;
  std::int32_t pointsAdded = 0;  // by the command run under way
};

}  // namespace tq
