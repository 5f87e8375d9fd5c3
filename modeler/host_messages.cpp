#include "host_messages.h"

#include "lw_modeler.h"

namespace tq {

void ShowMessage(LWGlobalFunc* global, const char* line1, const char* line2) {
  if (!global) return;
  const auto* messages =
      static_cast<const MessageFuncs*>(global(LW_INFO_MESSAGES_NAME, LW_GLOBAL_ACQUIRE));
  if (!messages) return;
  messages->error(line1, line2);
  global(LW_INFO_MESSAGES_NAME, LW_GLOBAL_RELEASE);
}

}  // namespace tq
