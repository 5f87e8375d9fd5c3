/*
 * Chooses a toolkit by asking the host for the UI service, a choice only Windows builds have.
 */
#include "module_toolkit.h"

#include "headless/platform_toolkit.h"
#include "platform_ui.h"
#if defined(_WIN32)
#include "win32/win32_toolkit.h"
#endif

namespace tq::ui {

std::unique_ptr<Toolkit> MakeModuleToolkit(LWGlobalFunc* global) {
#if defined(_WIN32)
  // Only tests for presence; MakePlatformToolkit looks the service up again.
  if (!global || !global(TQ_PLATFORM_UI_NAME, 0)) return std::make_unique<Win32Toolkit>();
#endif
  return MakePlatformToolkit(global);
}

}  // namespace tq::ui
