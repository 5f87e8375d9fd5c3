// Two-line messages through the host's "Info Messages" service, which is acquired just
// before each message and released just after it. Nothing is shown when the host has no
// such service. line2 may be null (no second line).
#pragma once

#include "lw_module.h"

namespace tq {

void ShowMessage(LWGlobalFunc* global, const char* line1, const char* line2);

}  // namespace tq
