// WritePreviewSvg: a drawing as a self-contained SVG picture, projected through the view
// and scaled so that the fit rectangle fills the picture (aspect kept). Bolt segments become
// <line> elements (one per segment, nothing else uses <line>), markers a circle and a label.
// A drawing that left segments out says so in a caption at the foot of the picture.
#pragma once

#include <string>

#include "preview_drawing.h"
#include "preview_view.h"

namespace tqhost {

inline constexpr int kPreviewWidth = 800;
inline constexpr int kPreviewHeight = 600;

std::string WritePreviewSvg(const PreviewDrawing& drawing, const PreviewView& view,
                            const PreviewFit& fit, const std::string& title);

// Text safe inside XML character data and attribute values, and valid UTF-8 (ValidUtf8).
std::string XmlEscape(const std::string& text);

}  // namespace tqhost
