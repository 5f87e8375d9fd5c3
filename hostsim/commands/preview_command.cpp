// thunderquill preview: draws one object file as an SVG picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "core/file_io.h"
#include "lwob_file.h"
#include "preview_object.h"
#include "preview_svg.h"
#include "preview_view.h"

namespace tqhost {

namespace {

const char kHelp[] =
    "usage: thunderquill preview FILE.lwo [--view front|top|side|persp] --out FILE.svg\n"
    "\n"
    "Draws the polygons of an object file (the bolts 'render', 'bolt' and 'load' write) as\n"
    "lines in an SVG picture, in the colours of their surfaces. Default view: front.\n";

}  // namespace

int RunPreviewCommand(int argc, char** argv) {
  std::string input, output, viewName = "front";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if ((arg == "--view" || arg == "--out") && i + 1 < argc) {
      (arg == "--view" ? viewName : output) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
      input = arg;
    } else {
      std::fprintf(stderr, "thunderquill preview: unexpected argument '%s'\n\n%s", arg.c_str(),
                   kHelp);
      return 2;
    }
  }
  const auto view = ParseViewKind(viewName);
  if (input.empty() || output.empty() || !view) {
    std::fprintf(stderr, "thunderquill preview: %s\n\n%s",
                 !view ? "--view takes front, top, side or persp" : "FILE.lwo and --out are needed",
                 kHelp);
    return 2;
  }
  std::string bytes, error;
  if (!tq::ReadWholeFile(input, bytes)) {
    std::fprintf(stderr, "thunderquill preview: cannot read %s\n", input.c_str());
    return 2;
  }
  LwobObject object;
  if (!ReadLwob(bytes, object, error)) {
    std::fprintf(stderr, "thunderquill preview: %s: %s\n", input.c_str(), error.c_str());
    return 2;
  }
  PreviewDrawing drawing;
  AppendObjectDrawing(object, tq::identityMatrix(), drawing);
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  DrawingBounds(drawing, lo, hi);
  const PreviewView projection(*view, lo, hi);
  PreviewFit fit;
  fit.include(projection, drawing);
  const std::string svg = WritePreviewSvg(drawing, projection, fit, input);
  if (!tq::ReplaceFile(output, svg, tq::FileMode::Binary)) {
    std::fprintf(stderr, "thunderquill preview: cannot write %s\n", output.c_str());
    return 2;
  }
  std::printf("%s: %zu lines\n", output.c_str(), drawing.segments.size());
  return 0;
}

}  // namespace tqhost
