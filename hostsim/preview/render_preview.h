// WriteRenderPreviews: the pictures of a rendered range. For every frame it reads back the
// object files the render placed (OUT/<stem>.<frame>.lwo, one per carrying object; a file
// of that name the run did not write, left by an earlier run, is never drawn), places
// each by its object's position and axes at that frame, marks every item with its name, and
// writes OUT/preview.<frame>.svg (frames named as the object files, frame_file_names.h); then
// OUT/index.html plays them at the scene's frames per second. All frames share one fit,
// computed over the whole range, so they line up.
#pragma once

#include <string>
#include <vector>

#include "host/lw_layout.h"
#include "preview_view.h"
#include "scene.h"
#include "scene_render.h"

namespace tqhost {

struct RenderedObject {
  LWItemID object;
  std::string stem;  // file name stem the render used for it
};

// placed: the files the render wrote (RenderResult::placed). False with a message when a
// picture or the page cannot be written. A frame whose object file the render did not place
// is drawn without that object; one placed but unreadable now is too, with a line in problems.
bool WriteRenderPreviews(const Scene& scene, const FrameRange& range,
                         const std::vector<RenderedObject>& objects, const std::string& outFolder,
                         const std::vector<std::string>& placed, ViewKind view,
                         std::size_t& pictures, std::vector<std::string>& problems,
                         std::string& error);

}  // namespace tqhost
