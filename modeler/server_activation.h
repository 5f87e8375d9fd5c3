// The Modeler module's server activations, behind the descriptor's entries. Each stores the
// host's lookup and its local structure in the ModelerState (clearing the other server's
// structure), runs the server and returns 0 whatever happened; no exception leaves them.
// A null ModelerState (startup failed) does nothing.
#pragma once

#include <cstdint>

#include "lw_module.h"
#include "module_context.h"

namespace tq {

// "CommandSequence": local is the host's LWModCommand. Runs BoltCommand.
std::int32_t ActivateBoltCommand(ModuleContext& context, LWGlobalFunc* global, void* local,
                                 void* serverData) noexcept;
// "ObjectLoader": local is the host's LWObjectImport. Runs LoadBoltObject.
std::int32_t ActivateObjectLoader(LWGlobalFunc* global, void* local, void* serverData) noexcept;

}  // namespace tq
