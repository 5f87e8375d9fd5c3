// A render of frames A to B is a slice of the whole run: the module keeps state from frame to
// frame across all its objects (the surface of the latest strike, which targets without a
// surface wear, the generator's random sources, which seeds of 0 or less do not reset, and
// its defaults, written to default.tqo at the end, whose curve flag the first strike
// clears), so the files of A to B are those of a whole run only when the frames before A
// that can change that state were evaluated first, in order.
//
// Only a strike changes it, and a target is struck only on its strike frames, so a frame on
// which no target may be struck changes nothing that reaches a later frame (the item-count
// check drops the same targets at whichever frame it first runs, as the scene's items do not
// change during a render). Of the frames on which a strike may happen, those are needed that
// may set state the slice can see: every one when a target of the slice may draw from sources
// its seeds do not reset (a seed times the frame of 0 or less, the product wrapping) or when
// default.tqo may change, else those on which a target with a surface may be struck when a
// target without one may be struck in the slice. Whether a strike happens (radius, place)
// is not decided here: a frame on which one may happen is evaluated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "layout_session.h"
#include "saved_targets.h"
#include "scene_render.h"

namespace tqhost {

// The frames from `from` by `step` that lie before `until`: the whole warm-up.
std::vector<std::int32_t> AllFramesBefore(std::int32_t from, std::int32_t step, std::int32_t until);

// Of those frames before slice.first, the ones that can set state reaching the slice, for
// carriers whose saved blocks name these targets. defaultsMayChange: the module's defaults
// hold a curve flag that a strike would clear (DefaultsMayChange).
std::vector<std::int32_t> FramesReachingSlice(const std::vector<std::vector<SavedTarget>>& targets,
                                              std::int32_t from, const FrameRange& slice,
                                              bool defaultsMayChange);

// Whether default.tqo in the current folder, read as the module reads it at startup, holds
// defaults that a strike changes.
bool DefaultsMayChange();

// Evaluates every one of the carrying objects, in their order, on those frames, in order,
// until stopped (if given) says so before a frame; the number of frames evaluated.
std::size_t WarmUp(LayoutSession& session, const std::vector<LWItemID>& carriers,
                   const std::vector<std::int32_t>& frames,
                   const std::function<bool()>& stopped = {});

}  // namespace tqhost
