// A library whose descriptor has a wrong sync word: a host must refuse it without calling it.
#include <cstdlib>

#include "fake_export.h"
#include "lw_module.h"

namespace {
void* Startup() {
  std::abort();
}
void Shutdown(void*) {
  std::abort();
}
const LWServerRecord kServers[] = {{nullptr, nullptr, nullptr}};
}  // namespace

extern "C" {
FAKE_EXPORT LWModuleDescriptor _mod_descrip = {0x12345678u, LW_MODULE_VERSION, LW_MODULE_MACHINE,
                                               Startup,     Shutdown,          kServers};
}
