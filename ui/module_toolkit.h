// MakeModuleToolkit: the toolkit a module's dialogs run on inside a host. A host that offers
// our platform UI service (host/platform_ui.h) drives the dialogs itself, through the
// headless backend (MakePlatformToolkit). A host without it, the real one, gets the
// platform's own dialogs on Windows; elsewhere there are none, so the dialogs end as Cancel
// and message boxes as OK. The lookup function may be null (no service).
#pragma once

#include <memory>

#include "lw_module.h"
#include "toolkit.h"

namespace tq::ui {

std::unique_ptr<Toolkit> MakeModuleToolkit(LWGlobalFunc* global);

}  // namespace tq::ui
