/*
 * Translates between HeadlessToolkit callbacks and the TQPlatformUI function table, in both
 * directions: a table found through the host's lookup becomes a driver and an answerer, and a
 * toolkit becomes a table whose data pointer leads back to it.
 */
#include "headless/platform_toolkit.h"

#include <string>

#include "headless/dialog_session.h"
#include "platform_ui.h"

namespace tq::ui {

std::unique_ptr<HeadlessToolkit> MakePlatformToolkit(LWGlobalFunc* global) {
  const TQPlatformUI* service = nullptr;
  if (global) service = static_cast<const TQPlatformUI*>(global(TQ_PLATFORM_UI_NAME, 0));
  auto toolkit = std::make_unique<HeadlessToolkit>();
  // Copied, so the toolkit does not depend on how long the host keeps its table.
  const TQPlatformUI ui = service ? *service : TQPlatformUI{};
  toolkit->setDriver([ui](HeadlessWindow& window) {
    if (!ui.runDialog) return;
    DialogSession session(window);
    ui.runDialog(ui.data, session.table());
  });
  toolkit->setAnswerer([ui](std::string_view text, std::string_view title, MessageButtons b) {
    if (!ui.messageBox) return kIdOk;
    // A string_view need not end in a null character, which the C strings passed to messageBox
    // must have.
    const std::string t(text);
    const std::string c(title);
    const std::int32_t answer = ui.messageBox(
        ui.data, t.c_str(), c.c_str(), b == MessageButtons::OkCancel ? TQ_MB_OKCANCEL : TQ_MB_OK);
    // Any answer but TQ_ID_CANCEL counts as OK, even an unknown one.
    return answer == TQ_ID_CANCEL ? kIdCancel : kIdOk;
  });
  return toolkit;
}

TQPlatformUI PlatformTableOf(HeadlessToolkit& toolkit) {
  TQPlatformUI table{};
  table.data = &toolkit;
  table.messageBox = [](void* data, const char* text, const char* title,
                        std::int32_t buttons) -> std::int32_t {
    // An exception must not unwind into the table's caller, so a failure answers OK.
    try {
      return static_cast<HeadlessToolkit*>(data)->messageBox(
          text ? text : "", title ? title : "",
          buttons == TQ_MB_OKCANCEL ? MessageButtons::OkCancel : MessageButtons::Ok, nullptr);
    } catch (...) {
      return TQ_ID_OK;
    }
  };
  // runDialog is still null here, from the value initialisation.
  return table;
}

}  // namespace tq::ui
