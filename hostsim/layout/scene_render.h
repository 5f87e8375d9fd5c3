// RenderFrames: the loop of "thunderquill render". For every frame of the range (first to
// last by step) and every object carrying the handler (in scene order), the object is
// evaluated, and the object file the module names is read as the host would load it and
// placed at OUT/<object>.<frame as 4 digits>.lwo (a second name of the same file where the
// platform allows, else a copy: place_file.h). The object's name is made safe for a file
// name (characters other than letters, digits, '.', '_' and '-' become '_'); a name that
// would clash with an earlier object's gets the item identifier appended.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
  std::vector<std::string> problems;  // one line each: a file missing or not a valid object
  std::vector<std::string> notes;     // frames for which the module named no file
};

// Told of every valid object file the render copied: the frame, the carrier's position in
// session.carriers(), the object as read back and the name of the copy.
using FrameObserver = std::function<void(std::int32_t frame, std::size_t carrier,
                                         const LwobObject& object, const std::string& file)>;

// outFolder must exist and be absolute or relative to the current (working) directory.
// Progress goes to progress (may be null) for ranges of kProgressFrames frames or more.
inline constexpr std::size_t kProgressFrames = 100;
RenderResult RenderFrames(LayoutSession& session, const FrameRange& range,
                          const std::string& outFolder, std::FILE* progress,
                          const FrameObserver& observe = {});

// The file name stem for each carrying object, in the order of session.carriers().
std::vector<std::string> OutputStems(LayoutSession& session);

}  // namespace tqhost
