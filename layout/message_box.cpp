/*
 * Looks the UI service up anew on each call and reduces its answer to OK or Cancel.
 */
#include "message_box.h"

#include "layout_state.h"

namespace tq {

std::int32_t ShowMessageBox(const LayoutState* module, const char* text, const char* title,
                            std::int32_t buttons) {
  if (!module || !module->hostGlobal) return TQ_ID_OK;
  const auto* ui = static_cast<const TQPlatformUI*>(
      module->hostGlobal(TQ_PLATFORM_UI_NAME, LW_GLOBAL_TRANSIENT));
  if (!ui || !ui->messageBox) return TQ_ID_OK;
  const std::int32_t answer = ui->messageBox(ui->data, text, title, buttons);
  // Cancel counts only when the box offered it; every other answer becomes OK.
  return buttons == TQ_MB_OKCANCEL && answer == TQ_ID_CANCEL ? TQ_ID_CANCEL : TQ_ID_OK;
}

}  // namespace tq
