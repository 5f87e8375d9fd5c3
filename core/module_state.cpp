#include "module_state.h"

#include "bolt_file.h"

namespace tq {

void ReadDefaults(ModuleState& state) {
  (void)ReadBoltFileAt(kDefaultsFileName, state.defaults);
}

void WriteDefaults(const ModuleState& state) noexcept {
  try {
    (void)WriteBoltFileAt(kDefaultsFileName, state.defaults);
  } catch (...) {
    // Nothing may cross the host boundary; the file is simply not written.
  }
}

}  // namespace tq
