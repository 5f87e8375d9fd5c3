// The toolkit a module uses inside a host: the headless backend, driven by the host's
// platform UI service (host/platform_ui.h). Each modal run hands a dialog session to the
// service's runDialog; message boxes go to its messageBox. Without the service, or without
// those functions, modal runs end as Cancel and message boxes as OK. The service is looked
// up once, when the toolkit is made, with the lookup function given (null: no service).
#pragma once

#include <memory>

#include "headless/headless_toolkit.h"
#include "lw_module.h"
#include "platform_ui.h"

namespace tq::ui {

std::unique_ptr<HeadlessToolkit> MakePlatformToolkit(LWGlobalFunc* global);

// A platform UI table over a headless toolkit: its message boxes (recorded and answered by
// the toolkit) and no runDialog. For fake hosts in tests; valid while toolkit lives.
TQPlatformUI PlatformTableOf(HeadlessToolkit& toolkit);

}  // namespace tq::ui
