// The "ObjReplacementHandler" activation and the six instance callbacks it hands the host:
// create, destroy, copy, load, save and evaluate. These are the module's C boundary: no
// exception crosses them, and the ones that return a code return 0.
#pragma once

#include <cstdint>

#include "lw_layout.h"
#include "lw_module.h"

// local: the host's LWObjReplacementHandler record; serverData: the LayoutState startup
// made. Stores the lookup function and the record in the state, makes the state the
// module's current one, fills the six slots and returns 0. The version is not examined.
extern "C" std::int32_t TqLayoutHandlerActivate(std::int32_t version, LWGlobalFunc* global,
                                                void* local, void* serverData);

namespace tq {

// Fills the record's six slots, in order.
void FillHandlerRecord(LWObjReplacementHandler& record);

}  // namespace tq
