/* Our stand-in for the platform's user-interface services, which the real host's platform
 * would give the module directly. A host that has no such service answers the lookup with
 * null, and the module then takes every message box as answered with OK. */
#ifndef TQ_HOST_PLATFORM_UI_H
#define TQ_HOST_PLATFORM_UI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TQ_PLATFORM_UI_NAME "Thunderquill Platform UI"

#define TQ_MB_OK 0
#define TQ_MB_OKCANCEL 1

#define TQ_ID_OK 1
#define TQ_ID_CANCEL 2

typedef struct TQPlatformUI {
  void* data;
  /* Shows a modal message box and returns the button pressed (TQ_ID_OK or TQ_ID_CANCEL). */
  int32_t (*messageBox)(void* data, const char* text, const char* title, int32_t buttons);
} TQPlatformUI;

#ifdef __cplusplus
}
#endif

#endif
