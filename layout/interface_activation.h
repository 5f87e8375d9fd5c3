// The "ObjReplacementInterface" activation: the user's way into the settings of one
// instance. Returns 0 whatever happens; the version, lookup function and module state are
// not examined.
#pragma once

#include <cstdint>

#include "lw_module.h"

// local: the BoltInstance whose interface the user asked for (may be null).
extern "C" std::int32_t TqLayoutInterfaceActivate(std::int32_t version, LWGlobalFunc* global,
                                                  void* local, void* serverData);
