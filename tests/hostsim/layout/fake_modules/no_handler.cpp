// A valid module without the replacement handler server: it offers only an interface.
#include "fake_export.h"
#include "lw_module.h"

namespace {
int state = 0;
void* Startup() {
  return &state;
}
void Shutdown(void*) {}
int32_t Activate(int32_t, LWGlobalFunc*, void*, void*) {
  return 0;
}
const LWServerRecord kServers[] = {{"ObjReplacementInterface", "Thunderquill", Activate},
                                   {"ObjReplacementHandler", "Someone Else", Activate},
                                   {nullptr, nullptr, nullptr}};
}  // namespace

extern "C" {
FAKE_EXPORT LWModuleDescriptor _mod_descrip = {LW_MODULE_SYNC, LW_MODULE_VERSION, LW_MODULE_MACHINE,
                                               Startup,        Shutdown,          kServers};
}
