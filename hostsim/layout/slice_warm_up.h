// A render of frames A to B is a slice of the whole run: the module keeps state from frame to
// frame across all its objects (the surface of the latest strike, which targets without a
// surface wear, and the generator's random sources, which seeds of 0 or less do not reset),
// so the files of A to B are those of a whole run only when the frames before A were
// evaluated first, in order. WarmUp evaluates them without reading or copying their files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout_session.h"

namespace tqhost {

// The frames from `from` by `step` that lie before `until`.
std::size_t WarmUpFrames(std::int32_t from, std::int32_t step, std::int32_t until);

// Evaluates every one of the carrying objects, in their order, on those frames; the number
// evaluated.
std::size_t WarmUp(LayoutSession& session, const std::vector<LWItemID>& carriers, std::int32_t from,
                   std::int32_t step, std::int32_t until);

}  // namespace tqhost
