/*
 * Projects a drawing through the view, places it in the picture by the fit, and emits SVG text
 * piece by piece to a sink. StreamPreviewSvg does all the drawing; WritePreviewSvg gathers its
 * pieces in a string and WritePreviewSvgFile passes them to a file replacement, so both give the
 * same picture.
 */
#include "preview_svg.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "file_io.h"
#include "text_encoding.h"

namespace tqhost {

namespace {

constexpr double kMargin = 40.0;

// to_chars ignores the locale, so the decimal mark is a point, as SVG needs: 1.5 gives "1.50". A
// number too long for the buffer becomes "0".
std::string num(double v) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// Maps fitted screen coordinates (y up) to picture coordinates (y down).
struct Placement {
  double scale = 1, offsetX = 0, offsetY = 0, maxY = 0;

  // A fit of 0 to 10 both ways has 720 by 520 to fill: the scale is min(72, 52) = 52, offsetX is
  // 40 + (720 - 520) / 2 = 140 and offsetY is 40. So x runs from 140 to 660, and y = 10 lands at
  // 40, the top.
  explicit Placement(const PreviewFit& fit) {
    // The floor keeps a fit of no width or height, such as a single point, from dividing by zero.
    const double w = std::max(fit.maxX - fit.minX, 1e-9);
    const double h = std::max(fit.maxY - fit.minY, 1e-9);
    const double usableW = kPreviewWidth - 2 * kMargin, usableH = kPreviewHeight - 2 * kMargin;
    scale = fit.empty ? 1.0 : std::min(usableW / w, usableH / h);
    offsetX = kMargin + (usableW - w * scale) / 2 - fit.minX * scale;
    offsetY = kMargin + (usableH - h * scale) / 2;
    maxY = fit.maxY;
  }
  double x(double sx) const { return sx * scale + offsetX; }
  double y(double sy) const { return (maxY - sy) * scale + offsetY; }
};

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  // The pictures and the page declare UTF-8: what is not becomes U+FFFD first.
  for (char c : ValidUtf8(text)) {
    // Bytes of multi-byte characters pass through the default case unchanged; a carriage return
    // becomes '?'.
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
          out += '?';
        else
          out += c;
    }
  }
  return out;
}

void StreamPreviewSvg(const PreviewDrawing& drawing, const PreviewView& view, const PreviewFit& fit,
                      const std::string& title, const std::function<void(std::string_view)>& sink) {
  const Placement place(fit);
  std::string out;
  // Handed on in pieces, so a picture of many segments is never held whole.
  const auto pass = [&] {
    // Tested after a whole element, so a piece can run past kPreviewPiece by that element. The
    // sink must use or copy the text during the call, since out is cleared right after.
    if (out.size() < kPreviewPiece) return;
    sink(out);
    out.clear();
  };
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kPreviewWidth) +
         "\" height=\"" + std::to_string(kPreviewHeight) + "\" viewBox=\"0 0 " +
         std::to_string(kPreviewWidth) + " " + std::to_string(kPreviewHeight) + "\">\n";
  out += "<title>" + XmlEscape(title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#0b0d17\"/>\n";
  out += "<g stroke-width=\"1.2\" stroke-linecap=\"round\">\n";
  Point2 a{}, b{};
  for (const PreviewSegment& s : drawing.segments) {
    // A segment with either end that cannot be projected is left out whole, not clipped, and the
    // caption does not count it.
    if (!view.project(s.a, a) || !view.project(s.b, b)) continue;
    out += "<line x1=\"" + num(place.x(a.x)) + "\" y1=\"" + num(place.y(a.y)) + "\" x2=\"" +
           num(place.x(b.x)) + "\" y2=\"" + num(place.y(b.y)) + "\" stroke=\"" +
           XmlEscape(s.color) + "\"/>\n";
    pass();
  }
  out += "</g>\n<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#d8dce8\">\n";
  for (const PreviewMarker& m : drawing.markers) {
    if (!view.project(m.position, a)) continue;
    const std::string x = num(place.x(a.x)), y = num(place.y(a.y));
    out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"3.5\" fill=\"#f5b942\"/>\n";
    out += "<text x=\"" + num(place.x(a.x) + 6) + "\" y=\"" + num(place.y(a.y) - 6) + "\">" +
           XmlEscape(m.label) + "</text>\n";
    pass();
  }
  // Written inside the marker group, whose font it takes. With 10 segments omitted it says 250000
  // of 250010.
  if (drawing.omitted > 0)
    out += "<text x=\"8\" y=\"" + std::to_string(kPreviewHeight - 8) + "\" fill=\"#f5b942\">drew " +
           std::to_string(drawing.segments.size()) + " of " +
           std::to_string(drawing.segments.size() + drawing.omitted) + " segments (at most " +
           std::to_string(kMaxPreviewSegments) + " per picture)</text>\n";
  out += "</g>\n</svg>\n";
  // Hands on what is left, however short; without it the end of the picture would be lost.
  sink(out);
}

std::string WritePreviewSvg(const PreviewDrawing& drawing, const PreviewView& view,
                            const PreviewFit& fit, const std::string& title) {
  std::string svg;
  StreamPreviewSvg(drawing, view, fit, title, [&svg](std::string_view piece) { svg += piece; });
  return svg;
}

bool WritePreviewSvgFile(const std::string& path, const PreviewDrawing& drawing,
                         const PreviewView& view, const PreviewFit& fit, const std::string& title,
                         std::string& why, tq::Flush flush) {
  tq::FileReplacement file(path, tq::FileMode::Binary);
  StreamPreviewSvg(drawing, view, fit, title,
                   [&file](std::string_view piece) { file.write(piece); });
  // The outcome is reported only here, with the reason in why.
  return file.commit(why, flush);
}

}  // namespace tqhost
