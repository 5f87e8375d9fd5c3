#include "interface_activation.h"

#include "bolt_instance.h"
#include "dialogs/assign_targets_dialog.h"
#include "layout_state.h"
#include "module_toolkit.h"

// The dialogs run on the platform's toolkit, reached through the module's lookup function
// (the one the instance's module stored), so the dialog and its message boxes use the same
// service. Anything thrown inside stays here: the host sees 0 in every case.
extern "C" std::int32_t TqLayoutInterfaceActivate(std::int32_t, LWGlobalFunc* global, void* local,
                                                  void*) {
  auto* instance = static_cast<tq::BoltInstance*>(local);
  if (!instance) return 0;
  try {
    LWGlobalFunc* lookup =
        instance->module && instance->module->hostGlobal ? instance->module->hostGlobal : global;
    const auto toolkit = tq::ui::MakeModuleToolkit(lookup);
    tq::AssignTargetsDialog dialog(*toolkit, *instance);
    dialog.runModal();
  } catch (...) {
    // Out of memory while the dialog ran: the instance keeps what it had before OK.
  }
  return 0;
}
