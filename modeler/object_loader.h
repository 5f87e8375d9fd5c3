// LoadBoltObject: the ObjectLoader server's run on the state's loaderLocal. A bolt object
// file is read, its bolt generated and handed to the host's object-import operations as
// points and line or curve polygons; the file's settings and points then become the
// module's defaults. Result word:
//  - not written when the file cannot be opened;
//  - LWOBJIM_NOREC (1) when it is not a bolt file;
//  - LWOBJIM_BADFILE (2) when it ends before its last field, or its bolt is too large for
//    16-bit point numbers (the generator refuses it, or it has more than 65535 points);
//  - LWOBJIM_OK (0) when loaded. A file without control points loads as an empty object.
// On every result but 0 the defaults stay as they were and the host is handed nothing.
#pragma once

#include "modeler_state.h"

namespace tq {

void LoadBoltObject(ModelerState& state);

}  // namespace tq
