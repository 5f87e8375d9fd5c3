/* Modeler host services as the Modeler module uses them: dynamic request panels, info
 * messages, the command's mesh edit and the object-import structure of object loaders.
 * Table positions are those of the host's records (one pointer-sized word each). */
#ifndef TQ_HOST_LW_MODELER_H
#define TQ_HOST_LW_MODELER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LW_DYNAMIC_REQUEST_NAME "LWM: Dynamic Request"
#define LW_INFO_MESSAGES_NAME "Info Messages"
#define LW_COMMAND_SEQUENCE_CLASS "CommandSequence"
#define LW_OBJECT_LOADER_CLASS "ObjectLoader"

/* Kind codes of controls and values. */
#define DY_STRING 1
#define DY_INTEGER 2
#define DY_FLOAT 3
#define DY_DISTANCE 4
#define DY_VINT 5
#define DY_VFLOAT 6
#define DY_VDIST 7
#define DY_BOOLEAN 8
#define DY_CHOICE 9
#define DY_SURFACE 10
#define DY_FONT 11
#define DY_TEXT 12
#define DY_LAYERS 13

#define DY_MAX_LIST_ITEMS 10

typedef struct DynaRequest* DynaRequestID;

/* A control's description when it is added: the kind code and its extra data. Lists of
 * texts end at the first null (at most DY_MAX_LIST_ITEMS). */
typedef struct DyReqControlDesc {
  int32_t type;
  union {
    struct {
      int32_t width;
    } string;
    struct {
      int32_t vertical;
      const char** items;
    } choice;
    struct {
      const char** text;
    } text;
  } data;
} DyReqControlDesc;

/* A value exchanged with set and get: the kind code, then the value. Integers and doubles
 * carry the current value and again the default. */
typedef struct DynaValue {
  int32_t type;
  union {
    struct {
      int32_t value;
      int32_t defVal;
    } intv;
    struct {
      double value;
      double defVal;
    } flt;
    struct {
      char* buf;
      int32_t bufLen;
    } str;
    int32_t ivec[3];
    double fvec[3];
  } data;
} DynaValue;

typedef struct DynaReqFuncs {
  DynaRequestID (*create)(const char* title);                                            /* 0 */
  int32_t (*addCtl)(DynaRequestID req, const char* label, const DyReqControlDesc* desc); /* 1 */
  int32_t (*ctlType)(DynaRequestID req, int32_t index);                                  /* 2 */
  int32_t (*valueSet)(DynaRequestID req, int32_t index, const DynaValue* value);         /* 3 */
  int32_t (*valueGet)(DynaRequestID req, int32_t index, DynaValue* value);               /* 4 */
  int32_t (*post)(DynaRequestID req); /* 5: non-zero when accepted, 0 when cancelled */
  void (*destroy)(DynaRequestID req); /* 6 */
} DynaReqFuncs;

/* "Info Messages": acquired (use code 1) before a message, released (2) after it. */
typedef struct MessageFuncs {
  void (*info)(const char* line1, const char* line2);    /* 0 */
  void (*error)(const char* line1, const char* line2);   /* 1: line2 may be null */
  void (*warning)(const char* line1, const char* line2); /* 2 */
} MessageFuncs;

typedef void* LWPntID;
typedef void* LWPolID;

/* Given to the point-scan callback. */
typedef struct EDPointInfo {
  LWPntID pnt;        /* word 0 */
  void* userData;     /* word 1 */
  int32_t layer;      /* word 2 */
  int32_t flags;      /* word 3: bit 0 set when the point is selected */
  double position[3]; /* from word 4 */
} EDPointInfo;

#define EDDF_SELECT 1

/* Returns 0 to go on scanning. */
typedef int32_t EDPointScanFunc(void* userData, const EDPointInfo* info);

#define EDERR_NONE 0
#define EDERR_USERABORT 4

typedef struct MeshEditOp {
  void* state; /* 0: first argument of every operation */
  void* unused1;
  void (*done)(void* state, int32_t error, int32_t selectFlags); /* 2 */
  void* unused3;
  void* unused4;
  int32_t (*pointScan)(void* state, EDPointScanFunc* callback, void* userData,
                       int32_t layer); /* 5 */
  void* unused6;
  void* unused7;
  void* unused8;
  void* unused9;
  LWPntID (*addPoint)(void* state, const double* xyz);                                     /* 10 */
  LWPolID (*addPoly)(void* state, const char* surface, int32_t count, const LWPntID* ids); /* 11 */
  LWPolID (*addCurve)(void* state, const char* surface, int32_t count, const LWPntID* ids,
                      int32_t flags);                                          /* 12 */
  LWPolID (*addQuad)(void* state, LWPntID a, LWPntID b, LWPntID c, LWPntID d); /* 13 */
} MeshEditOp;

/* The CommandSequence server's local structure. */
typedef struct LWModCommand {
  void* data;           /* 0 */
  const char* argument; /* 1 */
  void* unused2;
  void* unused3;
  /* 4: begins a mesh edit; null when the host cannot begin one */
  MeshEditOp* (*editBegin)(int32_t pointBuffer, int32_t polygonBuffer, int32_t selectMode);
} LWModCommand;

#define OPSEL_USER 1

/* The ObjectLoader server's object-import structure. */
#define LWOBJIM_OK 0
#define LWOBJIM_NOREC 1
#define LWOBJIM_BADFILE 2 /* the loader's format, but the file is damaged or its bolt too large */

typedef struct LWObjectImport {
  int32_t result;       /* 0: written by the loader */
  const char* filename; /* 1 */
  void* unused2;
  void* unused3;
  void* unused4;
  void* data;                                   /* 5: first argument of every operation below */
  void (*begin)(void* data, void* reserved);    /* 6 */
  void (*done)(void* data);                     /* 7 */
  void (*numPoints)(void* data, int32_t count); /* 8 */
  void (*points)(void* data, int32_t count, const float* xyz);            /* 9 */
  int32_t (*surfIndex)(void* data, const char* name, int32_t* firstTime); /* 10 */
  void (*polygon)(void* data, int32_t vertexCount, int32_t surface, int32_t flags,
                  const uint16_t* vertices);                                       /* 11 */
  void (*surfData)(void* data, const char* name, int32_t size, const void* bytes); /* 12 */
} LWObjectImport;

#ifdef __cplusplus
}
#endif

#endif
