// RenderFrames: the loop of "thunderquill render". For every frame of the range (first to
// last by step) and every object carrying the handler (in scene order), the object is
// evaluated, and the object file the module names is read as the host would load it and
// placed at OUT/<object>.<frame>.lwo (frame_file_names.h; a second name of the same file where the
// platform allows, else a copy: place_file.h). The object's name is made safe for a file
// name (characters other than letters, digits, '.', '_' and '-' become '_'); a name that
// would clash with an earlier object's gets the item identifier appended.
//
// A named file is taken only when it was written for this frame: it must be a new file since
// the host last read that name in this run (a file renamed into place is a new one), written
// no earlier than the run began when the name is new, readable within the object-file bound,
// complete (its FORM length accounts for every byte) and a valid object. Otherwise the frame
// is a problem naming the file and the reason, and nothing is copied. The copies are flushed
// to disk together once the frames are done.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bolt_census.h"
#include "layout_session.h"
#include "lwob_file.h"

namespace tqhost {

struct FrameRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t step = 1;  // at least 1
  std::size_t count() const;
};

struct RenderResult {
  std::size_t frames = 0;
  std::size_t files = 0;  // object files placed
  std::size_t bolts = 0;
  std::size_t points = 0;
  // One line each: a file missing, stale, damaged or not placed, or the files not flushed.
  std::vector<std::string> problems;
  std::vector<std::string> notes;  // frames for which the module named no file
};

// Told of every valid object file the render placed: the frame, the carrier's position in
// the plan's carriers, the file's checked chunks (valid only during the call) with its
// census, and the output name.
using FrameObserver =
    std::function<void(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks,
                       const BoltCensus& census, const std::string& file)>;

struct RenderPlan;  // render_plan.h

// The plan's frames and carriers, each carrier's files named by its stem and the plan's
// digits. outFolder must exist and be absolute or relative to the current (working)
// directory. runStart is when the run began, in file-time ticks (file_status.h). Progress
// goes to progress (may be null) for ranges of kProgressFrames frames or more: a live line
// on a terminal, else a line every kProgressInterval at most, and the last (progress_line.h).
// When stopped (if given) says so before a frame, the frames end there: result.frames is
// those done, and their files are flushed as after the last.
inline constexpr std::size_t kProgressFrames = 100;
inline constexpr std::chrono::milliseconds kProgressInterval{5000};
RenderResult RenderFrames(LayoutSession& session, const RenderPlan& plan,
                          const std::string& outFolder, std::int64_t runStart, std::FILE* progress,
                          const FrameObserver& observe = {},
                          const std::function<bool()>& stopped = {});

// The file name stem for each of the given carrying objects of a scene, in their order.
std::vector<std::string> OutputStems(const Scene& scene, const std::vector<LWItemID>& carriers);

}  // namespace tqhost
