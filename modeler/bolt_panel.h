// The bolt command's request panel "Thunderquill": fourteen controls filled from the module's
// settings, posted, and on OK read back into the same settings. Cancelling (or a host
// without a request service) changes nothing.
#pragma once

#include <string>

#include "module_context.h"
#include "module_state.h"

namespace tq {

inline constexpr const char* kVersionText = "1.0.1b1";
// Shown on the panel's version line; 54 characters.
inline constexpr const char* kPanelCaption =
    "Lightning bolts, curves and tubes from selected points";
inline constexpr const char* kPanelNotice = "Builds a bolt through the selected points in order.";

// "Version <version> <caption>".
std::string PanelVersionLine();

// True when the user accepted the panel; the values are then stored.
bool RunBoltPanel(ModuleState& state, ModuleContext& context);

}  // namespace tq
