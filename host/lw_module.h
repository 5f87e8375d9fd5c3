/* The host's plug-in module interface: the exported descriptor, the server table and the
 * service lookup. Plain C so that both the modules and the replacement host include it.
 * Layouts follow the host's 32-bit little-endian records. */
#ifndef TQ_HOST_LW_MODULE_H
#define TQ_HOST_LW_MODULE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LW_MODULE_SYNC 0x04121994u
#define LW_MODULE_VERSION 2u
#define LW_MODULE_MACHINE 0x300u

/* Use codes of the service lookup. */
#define LW_GLOBAL_TRANSIENT 0
#define LW_GLOBAL_ACQUIRE 1
#define LW_GLOBAL_RELEASE 2

/* Returns the named service's table, record or function, or null when the host has none. */
typedef void* LWGlobalFunc(const char* serviceName, int32_t useMode);

/* Server activation: returns 0 in every case. */
typedef int32_t LWActivateFunc(int32_t version, LWGlobalFunc* global, void* local,
                               void* serverData);

typedef struct LWServerRecord {
  const char* className;
  const char* name;
  LWActivateFunc* activate;
} LWServerRecord; /* the table ends with a record whose three members are null */

/* The name of every server of both Thunderquill modules, one per class; a scene's Plugin
 * line names the Layout handler by it too. */
#define TQ_SERVER_NAME "Thunderquill"

typedef struct LWModuleDescriptor {
  uint32_t sysSync;       /* LW_MODULE_SYNC */
  uint32_t sysVersion;    /* LW_MODULE_VERSION */
  uint32_t sysMachine;    /* LW_MODULE_MACHINE */
  void* (*startup)(void); /* returns the module's state, null on failure */
  void (*shutdown)(void* serverData);
  const LWServerRecord* serverDefs;
} LWModuleDescriptor;

#define LW_MODULE_DESCRIPTOR_SYMBOL "_mod_descrip"

/* Marks the one symbol a module exports; everything else is hidden. Windows builds name the
 * export in a .def file instead. */
#if defined(_WIN32)
#define TQ_MODULE_EXPORT
#else
#define TQ_MODULE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
}
#endif

#endif
