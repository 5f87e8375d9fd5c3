// RenderPreviews: the pictures of a rendered range, drawn as the render goes. The render hands
// over every object file it placed as the checked chunks it already holds; each is drawn into
// its frame's picture, placed by its object's position and axes at that frame
// (item_placement.h). A file the render did not place (missing, stale, damaged or not
// written, which the render names) is never drawn, nor is one of that name an earlier run
// left. Every item is marked with its name. write puts OUT/preview.<frame>.svg for every
// frame (named as the object files, frame_file_names.h) and OUT/index.html, which plays them
// at the scene's frames per second. All frames share one fit, computed over the whole range,
// so they line up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lwob_file.h"
#include "preview_drawing.h"
#include "preview_view.h"
#include "render_plan.h"
#include "scene.h"

namespace tqhost {

class RenderPreviews {
 public:
  // The scene and the plan must outlive the previews.
  RenderPreviews(const Scene& scene, const RenderPlan& plan);

  // The placed file of the plan's carrier at the frame, from its checked chunks.
  void draw(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks);

  // Only the first frames of the range are written and played (a render that stopped early).
  void keepFirst(std::size_t frames);

  // False with a message when a picture or the page cannot be written.
  bool write(const std::string& outFolder, ViewKind view, std::size_t& pictures,
             std::string& error) const;

 private:
  const Scene& scene_;
  const RenderPlan& plan_;
  std::vector<std::int32_t> frames_;
  std::vector<PreviewDrawing> drawings_;  // drawings_[i]: the picture of frames_[i]
};

}  // namespace tqhost
