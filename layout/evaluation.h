// The per-frame evaluation: which targets the bolt strikes on the access record's frame,
// one bolt from the source's origin to each, all written into one object file named by the
// instance's Name, whose name then goes into the access record.
//
// The object always holds point 0 at the source's origin. Positions are taken one frame
// after the frame's time (at the frame itself when the scene's frame rate is not a positive
// number). A bolt the generator refuses as too large, or one whose points would not all get
// 16-bit point numbers in this frame's object, is left out, so the file stays valid; so is a
// target whose place in the source's axes is not finite (degenerate axes). An inert
// instance, or a StrikeMode outside 0 ... 2, builds nothing and leaves the access record
// alone.
#pragma once

#include "bolt_instance.h"
#include "layout_module.h"
#include "lw_layout.h"

namespace tq {

// True when the object file was written. When it was not (it could not be created, or there
// was nothing to build) the host still has the name, as it always does, and whatever stands
// there is not this frame's. Throws only std::bad_alloc; the object file is then not written.
bool EvaluateInstance(BoltInstance& instance, LWObjReplacementAccess& access, LayoutModule& layout);

}  // namespace tq
