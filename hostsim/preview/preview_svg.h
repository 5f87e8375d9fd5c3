// WritePreviewSvg: a drawing as a self-contained SVG picture, projected through the view
// and scaled so that the fit rectangle fills the picture (aspect kept). Bolt segments become
// <line> elements (one per segment, nothing else uses <line>), markers a circle and a label.
// A drawing that left segments out says so in a caption at the foot of the picture.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "file_io.h"
#include "preview_drawing.h"
#include "preview_view.h"

namespace tqhost {

inline constexpr int kPreviewWidth = 800;
inline constexpr int kPreviewHeight = 600;

std::string WritePreviewSvg(const PreviewDrawing& drawing, const PreviewView& view,
                            const PreviewFit& fit, const std::string& title);
// The same picture handed to sink in pieces of about kPreviewPiece bytes as it is made, for
// writing it without holding it whole.
inline constexpr std::size_t kPreviewPiece = 64u << 10;
void StreamPreviewSvg(const PreviewDrawing& drawing, const PreviewView& view, const PreviewFit& fit,
                      const std::string& title, const std::function<void(std::string_view)>& sink);
// Streams the picture into the file at path the safe way (tq::FileReplacement); false with
// the system's reason. A caller writing many pictures flushes them together afterwards.
bool WritePreviewSvgFile(const std::string& path, const PreviewDrawing& drawing,
                         const PreviewView& view, const PreviewFit& fit, const std::string& title,
                         std::string& why, tq::Flush flush = tq::Flush::ToDisk);

// Text safe inside XML character data and attribute values, and valid UTF-8 (ValidUtf8).
std::string XmlEscape(const std::string& text);

}  // namespace tqhost
