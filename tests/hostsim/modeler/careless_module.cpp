// careless_md.p: a Modeler plug-in that breaks the rules a real host survives: its command
// adds a point and returns without ending its mesh edit, and never destroys its panel.
#include "lw_modeler.h"
#include "lw_module.h"

namespace {

void* Startup() {
  static int state = 0;
  return &state;
}

void Shutdown(void*) {}

int32_t Command(int32_t, LWGlobalFunc* global, void* local, void*) {
  auto* panels = static_cast<const DynaReqFuncs*>(global(LW_DYNAMIC_REQUEST_NAME, 0));
  DynaRequestID panel = panels->create("Careless");
  panels->post(panel);
  MeshEditOp* edit = static_cast<LWModCommand*>(local)->editBegin(0, 0, 1);
  const double p[3] = {1, 2, 3};
  edit->addPoint(edit->state, p);
  return 0;
}

const LWServerRecord kServers[] = {{LW_COMMAND_SEQUENCE_CLASS, "Thunderquill", &Command},
                                   {nullptr, nullptr, nullptr}};

}  // namespace

// The real modules name their export in a .def file on Windows; this one marks it in place.
#if defined(_WIN32)
#define CARELESS_EXPORT __declspec(dllexport)
#else
#define CARELESS_EXPORT TQ_MODULE_EXPORT
#endif

extern "C" CARELESS_EXPORT const LWModuleDescriptor _mod_descrip = {
    LW_MODULE_SYNC, LW_MODULE_VERSION, LW_MODULE_MACHINE, &Startup, &Shutdown, kServers};
