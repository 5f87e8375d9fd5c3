// The names of a render's frame files, <stem>.<frame>.<extension>: the frame is written with
// the same number of digits in every file of a run, four or as many as the widest frame of
// the scene's range and the rendered range needs (a minus sign counting), so that the names
// sort in frame order and every slice of a scene names its frames as the whole run does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene.h"
#include "scene_render.h"

namespace tqhost {

int FrameDigits(const Scene& scene, const FrameRange& range);

std::string FrameFileName(const std::string& stem, std::int32_t frame, int digits,
                          const char* extension);

// Whether name is stem, '.', a frame of at least four digits (with an optional minus sign) and
// extension; the frame when it is.
bool ParseFrameFileName(std::string_view name, std::string_view stem, std::string_view extension,
                        std::int32_t& frame);

}  // namespace tqhost
