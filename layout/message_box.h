// Modal message boxes of the Layout module, shown through the host's platform UI service
// (TQ_PLATFORM_UI_NAME, looked up with the module's hostGlobal). Without a module, a lookup
// function or the service, the box counts as answered with OK.
#pragma once

#include <cstdint>

#include "platform_ui.h"

namespace tq {

struct LayoutState;

// buttons: TQ_MB_OK or TQ_MB_OKCANCEL. Returns TQ_ID_OK or TQ_ID_CANCEL.
std::int32_t ShowMessageBox(const LayoutState* module, const char* text, const char* title,
                            std::int32_t buttons);

}  // namespace tq
