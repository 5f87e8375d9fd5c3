// WritePreviewPage: index.html that plays a rendered sequence of preview pictures at the
// scene's frames per second, with play and pause, a frame slider and the frame number.
// Plain HTML and JavaScript; it loads nothing but the pictures beside it, and of those only the
// shown frame's and a few around it.
#pragma once

#include <string>
#include <vector>

namespace tqhost {

struct PreviewFrame {
  int frame;            // the scene's frame number
  std::string picture;  // file name relative to the page
};

std::string WritePreviewPage(const std::string& title, const std::vector<PreviewFrame>& frames,
                             double framesPerSecond);

}  // namespace tqhost
