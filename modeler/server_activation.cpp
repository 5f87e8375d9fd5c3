#include "server_activation.h"

#include "bolt_command.h"
#include "modeler_state.h"
#include "object_loader.h"

namespace tq {

std::int32_t ActivateBoltCommand(ModuleContext& context, LWGlobalFunc* global, void* local,
                                 void* serverData) noexcept {
  auto* state = static_cast<ModelerState*>(serverData);
  if (!state) return 0;
  state->hostGlobal = global;
  state->commandLocal = static_cast<LWModCommand*>(local);
  state->loaderLocal = nullptr;
  try {
    BoltCommand(*state, context);
  } catch (...) {
    // The run has ended its edit and released it on the way out; nothing crosses the host.
  }
  return 0;
}

std::int32_t ActivateObjectLoader(LWGlobalFunc* global, void* local, void* serverData) noexcept {
  auto* state = static_cast<ModelerState*>(serverData);
  if (!state) return 0;
  state->hostGlobal = global;
  state->loaderLocal = static_cast<LWObjectImport*>(local);
  state->commandLocal = nullptr;
  try {
    LoadBoltObject(*state);
  } catch (...) {
    // A load that failed half-way leaves the defaults as they were.
  }
  return 0;
}

}  // namespace tq
