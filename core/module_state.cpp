#include "module_state.h"

#include <new>

#include "bolt_file.h"

namespace tq {

ModuleState* StartModule() noexcept {
  try {
    auto state = std::make_unique<ModuleState>();
    // A missing or foreign file leaves the built-in values.
    (void)ReadBoltFileAt(kDefaultsFileName, state->defaults);
    return state.release();
  } catch (...) {
    return nullptr;
  }
}

void StopModule(ModuleState* state) noexcept {
  if (!state) return;
  try {
    (void)WriteBoltFileAt(kDefaultsFileName, state->defaults);
  } catch (...) {
    // Nothing may cross the host boundary; the file is simply not written.
  }
  delete state;
}

}  // namespace tq

extern "C" void* TqModuleStartup(void) {
  return tq::StartModule();
}
extern "C" void TqModuleShutdown(void* state) {
  tq::StopModule(static_cast<tq::ModuleState*>(state));
}
