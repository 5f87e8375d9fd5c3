// The preview of a hostile object file, as "thunderquill preview" and the render's pictures
// make it: the host's LWOB reader, the object placed by an item's pose (position and heading,
// pitch and bank, as the render places each frame) or left where it is, a labelled item
// marker, the view fitted over the drawing, and the SVG picture. A picture must pass a small
// well-formedness check (svg_check.h), draw no more <line> elements than the drawing has
// segments, and stay within a fixed number of bytes per element drawn.
//
// Input: one byte of choices (bits 0-1 the view; bit 2: a pose follows as six 32-bit floats,
// little-endian: x, y, z, heading, pitch, bank), one byte giving the label's length and the
// label (any bytes; it is also the picture's title), then the object file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "item_motion.h"
#include "lwob_file.h"
#include "matrix4x3.h"
#include "preview_drawing.h"
#include "preview_object.h"
#include "preview_svg.h"
#include "preview_view.h"
#include "svg_check.h"

namespace {

// Most bytes a picture takes beyond its elements, and per segment or marker drawn: numbers
// are written with two decimals and at most 31 characters each.
constexpr std::size_t kFixedBytes = 2048;
constexpr std::size_t kBytesPerSegment = 256;
constexpr std::size_t kBytesPerMarker = 512;
constexpr std::size_t kBytesPerLabelByte = 6;  // "&quot;" at worst

struct Reader {
  std::string_view rest;
  bool take(std::size_t n, std::string_view& out) {
    if (rest.size() < n) return false;
    out = rest.substr(0, n);
    rest.remove_prefix(n);
    return true;
  }
};

double Float(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = bits << 8 | std::uint8_t(bytes[at + std::size_t(k)]);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{std::string_view(reinterpret_cast<const char*>(data), size)};
  std::string_view choice, pose, length, label;
  if (!in.take(1, choice)) return 0;
  const auto bits = std::uint8_t(choice[0]);
  const bool placed = (bits & 4) != 0;
  if ((placed && !in.take(24, pose)) || !in.take(1, length) ||
      !in.take(std::uint8_t(length[0]), label))
    return 0;

  tqhost::LwobObject object;
  std::string error;
  if (!tqhost::ReadLwob(in.rest, object, error)) return 0;

  tq::Matrix4x3 placement = tq::identityMatrix();
  tq::Vector3 position{0, 0, 0};
  if (placed) {
    position = {Float(pose, 0), Float(pose, 4), Float(pose, 8)};
    const tqhost::Axes axes = tqhost::AxesOf(Float(pose, 12), Float(pose, 16), Float(pose, 20));
    placement.setRows(axes.right, axes.up, axes.forward, position);
  }
  const std::string name(label);
  tqhost::PreviewDrawing drawing;
  tqhost::AppendObjectDrawing(object, placement, drawing);
  drawing.markers.push_back({position, name});

  static constexpr tqhost::ViewKind kViews[] = {tqhost::ViewKind::Front, tqhost::ViewKind::Top,
                                                tqhost::ViewKind::Side, tqhost::ViewKind::Persp};
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  tqhost::DrawingBounds(drawing, lo, hi);
  const tqhost::PreviewView view(kViews[bits & 3], lo, hi);
  tqhost::PreviewFit fit;
  fit.include(view, drawing);
  const std::string svg = tqhost::WritePreviewSvg(drawing, view, fit, name);

  const std::string problem = tqfuzz::SvgProblem(svg);
  if (!problem.empty())
    std::fprintf(stderr, "the picture is not well formed: %s\n", problem.c_str());
  TQFUZZ_CHECK(problem.empty());
  TQFUZZ_CHECK(Count(svg, "<line ") <= drawing.segments.size());
  TQFUZZ_CHECK(svg.size() <=
               kFixedBytes + kBytesPerSegment * drawing.segments.size() +
                   (kBytesPerMarker + kBytesPerLabelByte * label.size()) * drawing.markers.size() +
                   kBytesPerLabelByte * label.size());
  return 0;
}
