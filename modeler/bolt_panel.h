// The bolt command's request panel "Thunderquill": fourteen controls filled from the module's
// settings, posted, and on OK read back into the same settings. Cancelling (or a host
// without a request service) changes nothing.
#pragma once

#include <string>

#include "modeler_state.h"
#include "module_context.h"

namespace tq {

inline constexpr const char* kVersionText = "1.0.1b1";
inline constexpr const char* kPanelNotice = "Builds a bolt through the selected points in order.";

// The 54-character caption of the panel's version line. The module holds it only scrambled
// (XOR with a key of the same length) and unscrambles it each time it is asked for.
std::string PanelCaption();
// "Version <version> <caption>".
std::string PanelVersionLine();

// True when the user accepted the panel; the values are then stored.
bool RunBoltPanel(ModelerState& state, ModuleContext& context);

}  // namespace tq
