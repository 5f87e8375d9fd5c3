// The warnings render and edit give on a scene: the block checks before the module runs, the
// surface checks once it has loaded the blocks (so default.tgt counts), and their printing,
// one line each on stderr.
#pragma once

#include <cstdio>
#include <string>

#include "block_checks.h"
#include "host_warning.h"
#include "layout_session.h"

namespace tqhost {

// The surface checks of every carrying object's block as the module holds it now.
HostWarnings LoadedSurfaceWarnings(LayoutSession& session, const std::string& sceneFile,
                                   const BlockCheck& blocks);

// One line each; with verbose, each distinct detail once, indented, after the first line that
// has it.
void PrintHostWarnings(const HostWarnings& warnings, std::FILE* to, bool verbose = false);

}  // namespace tqhost
