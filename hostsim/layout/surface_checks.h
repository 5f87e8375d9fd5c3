// The checks of the surfaces the module's targets wear, made once the blocks are loaded so
// that surfaces given by default.tgt count too: a surface file that is missing, too large,
// is not IFF, has no "SURF" chunk or one too large to be a surface (the bolts then wear
// "Default"), and, one note per object, targets
// without a surface in a scene where others have one (they wear the surface of the strike
// before them). File names are taken from the current directory, as the module takes them.
#pragma once

#include <string>
#include <vector>

#include "block_checks.h"
#include "host_warning.h"
#include "scene.h"

namespace tqhost {

// loaded[i] is the block the module saves for objects[i] right after loading. workShown is
// the working folder as the user named it when it is not the folder the command started in
// (else ""): a relative name is then also given as the path the module looks for, from there.
HostWarnings CheckSurfaces(const Scene& scene, const std::string& file,
                           const std::vector<BlockTargets>& objects,
                           const std::vector<std::vector<std::string>>& loaded,
                           const std::string& workShown = "");

// Why the module would find no surface in the file, or "" when it has a complete "SURF"
// chunk within the surface bounds (core/surface_bounds.h). The chunks are those the module's
// own reader finds (core/iff_chunk_reader.h), so the two agree on which SURF chunk counts.
std::string SurfaceFileProblem(const std::string& path);

}  // namespace tqhost
