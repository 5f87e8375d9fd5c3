/* Layout host services as the Layout module uses them: item info, scene info, file
 * request, the object replacement handler's callbacks, its access record and the scene
 * load and save states. Offsets in comments are those of the host's 32-bit records. */
#ifndef TQ_HOST_LW_LAYOUT_H
#define TQ_HOST_LW_LAYOUT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A scene item's identifier; 0 is the null item. */
typedef uint32_t LWItemID;
#define LW_NULL_ITEM ((LWItemID)0)

#define LW_ITEM_OBJECT 0
#define LW_ITEM_LIGHT 1
#define LW_ITEM_CAMERA 2
#define LW_ITEM_BONE 3

/* Parameter codes of LWItemInfo.param. */
#define LW_PARAM_RIGHT 2
#define LW_PARAM_UP 3
#define LW_PARAM_FORWARD 4
#define LW_PARAM_WORLD_POSITION 8

#define LW_ITEM_INFO_NAME "LW Item Info"
#define LW_OBJECT_INFO_NAME "LW Object Info"
#define LW_SCENE_INFO_NAME "LW Scene Info"
#define LW_FILE_REQUEST_NAME "File Request"

typedef struct LWItemInfo {
  LWItemID (*first)(int32_t kind, LWItemID parent); /* 0: first item of a kind, parent null */
  LWItemID (*next)(LWItemID item);                  /* 1: next of the same kind, or null */
  void* unused2;
  void* unused3;
  void* unused4;
  void* unused5;
  void* unused6;
  void* unused7;
  const char* (*name)(LWItemID item); /* 8: display name */
  /* 9: the item's parameter at a time in seconds, written to out[0..2] */
  void (*param)(LWItemID item, int32_t code, double time, double out[3]);
} LWItemInfo;

/* Looked up for the host's sake only; the module reads nothing from it. */
typedef struct LWObjectInfo {
  void* unused0;
} LWObjectInfo;

typedef struct LWSceneInfo {
  const char* name;       /* 0 */
  const char* filename;   /* 4 */
  int32_t numPoints;      /* 8 */
  int32_t numPolygons;    /* 12 */
  int32_t renderType;     /* 16 */
  int32_t renderOpts;     /* 20 */
  int32_t frameStart;     /* 24 */
  int32_t frameEnd;       /* 28 */
  int32_t frameStep;      /* 32 */
  int32_t reserved;       /* 36 */
  double framesPerSecond; /* 40 */
} LWSceneInfo;

/* name goes in holding a filter such as "*.srf"; path goes in and comes out holding the
 * folder; on a non-zero result fullName holds the chosen file. Each buffer holds bufLen. */
typedef int32_t LWFileRequestFunc(const char* title, char* name, char* path, char* fullName,
                                  int32_t bufLen);

typedef struct LWObjReplacementAccess {
  LWItemID objectID;       /* 0: the object evaluated */
  int32_t curFrame;        /* 4 */
  int32_t newFrame;        /* 8: the frame to build */
  int32_t reserved;        /* 12 */
  double curTime;          /* 16 */
  double newTime;          /* 24: its time in seconds */
  int32_t curType;         /* 32 */
  int32_t newType;         /* 36 */
  const char* curFilename; /* 40 */
  const char* newFilename; /* 44: filled by evaluate: the object file to load */
} LWObjReplacementAccess;

#define LW_IO_TEXT 1

/* read fills buf with the next line of the block (no terminator) and gives its length;
 * -1 when the block has ended, 0 or less otherwise means no line. */
typedef struct LWLoadState {
  int32_t ioMode;
  void* readData;
  int32_t (*read)(void* readData, char* buf, int32_t capacity);
} LWLoadState;

/* write takes one line per call, without terminator. */
typedef struct LWSaveState {
  int32_t ioMode;
  void* writeData;
  void (*write)(void* writeData, const char* text, int32_t length);
} LWSaveState;

typedef void* LWInstance;

/* Filled by the handler activation, slots in this order. */
typedef struct LWObjReplacementHandler {
  LWInstance (*create)(void* hostData, LWItemID item); /* null when it cannot be made */
  void (*destroy)(LWInstance instance);
  int32_t (*copy)(LWInstance source, LWInstance destination);
  int32_t (*load)(LWInstance instance, const LWLoadState* state);
  int32_t (*save)(LWInstance instance, const LWSaveState* state);
  void (*evaluate)(LWInstance instance, LWObjReplacementAccess* access);
} LWObjReplacementHandler;

#define LW_REPLACEMENT_HANDLER_CLASS "ObjReplacementHandler"
#define LW_REPLACEMENT_INTERFACE_CLASS "ObjReplacementInterface"

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && !defined(__x86_64__) && !defined(_WIN64)
#include <cstddef>
static_assert(offsetof(LWSceneInfo, frameStart) == 24 && offsetof(LWSceneInfo, frameEnd) == 28 &&
                  offsetof(LWSceneInfo, frameStep) == 32 &&
                  offsetof(LWSceneInfo, framesPerSecond) == 40,
              "host scene info layout");
static_assert(offsetof(LWObjReplacementAccess, newFrame) == 8 &&
                  offsetof(LWObjReplacementAccess, newTime) == 24 &&
                  offsetof(LWObjReplacementAccess, newFilename) == 44,
              "host replacement access layout");
#endif

#endif
