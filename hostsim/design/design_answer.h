// The JSON answer to one bolt request (docs/design.md, POST /api/bolt): the recipe as the
// module read it, the counts, the time the module took, its messages and notes, and the
// geometry. Positions are the 32-bit floats the host received and point numbers 32-bit
// unsigned, each array as the base64 of its little-endian bytes, so the page draws exactly
// the points an object file of the bolt holds.
#pragma once

#include <cstdint>
#include <string>

#include "design_runner.h"
#include "design_scene.h"

namespace tqhost {

std::string BoltAnswerJson(const DesignResult& result, std::uint64_t seq, double milliseconds);

// The answer to GET /api/scene: the scene's name and rate, the notes, and each frame's lines,
// point colours, polygon count and items.
std::string SceneAnswerJson(const RenderedScene& scene);

}  // namespace tqhost
