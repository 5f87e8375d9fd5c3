// The frame files of a render's objects that an out folder already holds and no run of the
// scene writes: files named as the run's objects' frames (frame_file_names.h) for frames on
// none of the ranges given (the scene's and the run's), or with another number of digits;
// frames of the scene that other slices write are not stale. Other files are never listed.
#pragma once

#include <string>
#include <vector>

#include "scene_render.h"

namespace tqhost {

// The names (without the folder) in name order; none when the folder does not exist. A folder
// that exists but cannot be read sets error to the folder and the system's reason (what was
// listed before the failure is still given).
std::vector<std::string> StaleFrameFiles(const std::string& folder,
                                         const std::vector<std::string>& stems,
                                         const std::vector<FrameRange>& written, int digits,
                                         const char* extension, std::string& error);

}  // namespace tqhost
