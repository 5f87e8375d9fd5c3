#include "modeler_state.h"

extern "C" void* TqModuleStartup(void) {
  return tq::StartModule<tq::ModelerState>();
}

extern "C" void TqModuleShutdown(void* state) {
  tq::StopModule(static_cast<tq::ModelerState*>(state));
}
