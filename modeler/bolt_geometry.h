// AddBoltGeometry: adds one chain of a generated bolt and, recursively, its branches to the
// state's open mesh edit, counting every point in state.pointsAdded. The output mode:
//  - curves (MakeCurve set): the branches first, then the chain's nodes as new points and one
//    open curve through them, so a branch's first point is not shared with its parent;
//  - tubes (MakeCurve clear, 2 or more sides, a start or end radius that is not zero):
//    BuildTube for the chain, then each branch as a tube starting with the radius the parent
//    has at the branch's node and ending with the end radius;
//  - lines otherwise: the chain's nodes as points and a two-point polygon per segment, each
//    branch added just before the node it hangs from.
// Once the run has reached kPointLimit nothing more is added, since the run is discarded. A
// bolt with a point, or a tube with a ring point, beyond the host's 32-bit floats counts as
// reaching it before anything is added: the object file would hold infinite coordinates.
#pragma once

#include "bolt.h"
#include "modeler_state.h"

namespace tq {

void AddBoltGeometry(ModelerState& state, const Bolt& chain);

}  // namespace tq
