// The checks of the frames a render covers: frames the module can never strike (its frame
// sets cover 0 to 2007 only), a --frames range that reaches outside the scene's own, and one
// that starts off the scene's steps (its files then belong to no whole run).
#pragma once

#include <string>

#include "host_warning.h"
#include "scene.h"
#include "scene_render.h"

namespace tqhost {

// sceneFile names the scene in the warnings; option is the text of --frames, or "" when the
// range is the scene's own.
HostWarnings CheckFrameRange(const Scene& scene, const std::string& sceneFile,
                             const FrameRange& range, const std::string& option);

}  // namespace tqhost
