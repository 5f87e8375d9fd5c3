// RenderGltf: a render as one animated glTF file (gltf_scene.h), gathered as the render goes.
// The render hands over every object file it placed as the checked chunks it already holds;
// each becomes its frame's mesh, placed where its carrier stands on that frame
// (item_placement.h), so nothing is read again. A file the render did not place is left
// out, as a frame whose file has no polygon is. The scene's items are named empty nodes.
// Placements are rounded to floats first, as glTF keeps them: the motion's sine and cosine
// may differ in their last bit between C runtimes, and the file must not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lwob_file.h"
#include "render_plan.h"
#include "scene.h"

namespace tqhost {

class RenderGltf {
 public:
  // The scene and the plan must outlive it; path is absolute or relative to where write runs.
  RenderGltf(const Scene& scene, const RenderPlan& plan, std::string path);

  // Before the first frame: false with a message when the range starts before frame 0 (glTF
  // has no time before 0).
  static bool CanTime(const FrameRange& range, std::string& error);

  // The placed file of the plan's carrier at the frame, from its checked chunks.
  void add(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks);

  // False with a message when the file cannot be made or written.
  bool write(std::string& error) const;

 private:
  struct Frame {
    std::int32_t frame;
    std::size_t carrier;
    LwobObject object;
  };

  const Scene& scene_;
  const RenderPlan& plan_;
  std::string path_;
  std::vector<Frame> frames_;  // in the order they were placed
};

}  // namespace tqhost
