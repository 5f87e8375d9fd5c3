// The Layout module's one export: the descriptor through which the host finds startup,
// shutdown and the two servers.
#include "handler_activation.h"
#include "interface_activation.h"
#include "lw_layout.h"
#include "lw_module.h"
#include "module_state.h"

namespace {

const LWServerRecord kServers[] = {
    {LW_REPLACEMENT_HANDLER_CLASS, TQ_SERVER_NAME, TqLayoutHandlerActivate},
    {LW_REPLACEMENT_INTERFACE_CLASS, TQ_SERVER_NAME, TqLayoutInterfaceActivate},
    {nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
TQ_MODULE_EXPORT LWModuleDescriptor _mod_descrip = {
    LW_MODULE_SYNC,  LW_MODULE_VERSION, LW_MODULE_MACHINE,
    TqModuleStartup, TqModuleShutdown,  kServers,
};
}
