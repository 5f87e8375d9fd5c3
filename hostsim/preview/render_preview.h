// WriteRenderPreviews: the pictures of a rendered range. For every frame it reads back the
// object files the render copied (OUT/<stem>.<frame>.lwo, one per carrying object), places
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

// False with a message when a picture or the page cannot be written; frames whose object file
// is missing or unreadable are drawn without that object.
bool WriteRenderPreviews(const Scene& scene, const FrameRange& range,
                         const std::vector<RenderedObject>& objects, const std::string& outFolder,
                         ViewKind view, std::size_t& pictures, std::string& error);

}  // namespace tqhost
