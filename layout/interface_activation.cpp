#include "interface_activation.h"

// The Assign Targets dialog runs here once the dialogs exist; until then the activation
// leaves the instance untouched.
extern "C" std::int32_t TqLayoutInterfaceActivate(std::int32_t, LWGlobalFunc*, void*, void*) {
  return 0;
}
