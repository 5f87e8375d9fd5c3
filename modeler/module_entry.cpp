// The Modeler module's descriptor: its startup and shutdown (modeler_state.cpp; they read and
// write "default.tqo") and the servers "CommandSequence" and "ObjectLoader", both "Thunderquill".
#include "lw_modeler.h"
#include "lw_module.h"
#include "module_context.h"
#include "module_state.h"
#include "server_activation.h"

namespace {

// Module-wide settings and the seed generator: built when the library is loaded and gone
// when it is unloaded, so every load starts afresh.
tq::ModuleContext moduleContext;

std::int32_t CommandActivate(std::int32_t, LWGlobalFunc* global, void* local, void* serverData) {
  return tq::ActivateBoltCommand(moduleContext, global, local, serverData);
}

std::int32_t LoaderActivate(std::int32_t, LWGlobalFunc* global, void* local, void* serverData) {
  return tq::ActivateObjectLoader(global, local, serverData);
}

const LWServerRecord kServers[] = {
    {LW_COMMAND_SEQUENCE_CLASS, TQ_SERVER_NAME, CommandActivate},
    {LW_OBJECT_LOADER_CLASS, TQ_SERVER_NAME, LoaderActivate},
    {nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" TQ_MODULE_EXPORT const LWModuleDescriptor _mod_descrip = {
    LW_MODULE_SYNC,  LW_MODULE_VERSION, LW_MODULE_MACHINE,
    TqModuleStartup, TqModuleShutdown,  kServers,
};
