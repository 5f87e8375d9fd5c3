/*
 * Shutdown must get the pointer startup returned, since the cast is unchecked.
 */
#include "layout_state.h"

extern "C" void* TqModuleStartup(void) {
  return tq::StartModule<tq::LayoutState>();
}

extern "C" void TqModuleShutdown(void* state) {
  tq::StopModule(static_cast<tq::LayoutState*>(state));
}
