// thunderquill preview: draws one object file as an SVG picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "closest_name.h"
#include "command_failure.h"
#include "commands.h"
#include "lwob_file.h"
#include "make_folders.h"
#include "object_file_input.h"
#include "option_reader.h"
#include "preview_object.h"
#include "preview_svg.h"
#include "preview_view.h"

namespace tqhost {

namespace {

constexpr CommandFailure Fail{"preview"};

const char kPreviewHelpHead[] =
    "usage: thunderquill preview FILE.lwo [--view front|top|side|persp] --out FILE.svg\n"
    "\n"
    "Draws the polygons of an object file (the bolts 'render', 'bolt' and 'load' write) as\n"
    "lines in an SVG picture, in the colours of their surfaces. Default view: front.\n"
    "A picture draws at most 250000 lines; when the object has more, the picture's caption\n"
    "and the line printed say how many were drawn.\n";

// The options are in the usage line only.
const CommandHelp kPreviewHelp{kPreviewHelpHead, 0, ""};

}  // namespace

// Usage errors are all settled before the object file is opened, and nothing is written until it
// has been read and drawn.
int RunPreviewCommand(int argc, char** argv) {
  std::string input, output, viewName = "front";
  OptionReader args("preview", kPreviewHelp);
  // The rows point at the locals above, so an option that is not given leaves its default:
  // viewName stays "front".
  const OptionRow rows[] = {
      {"file", "FILE.lwo", &input},
      {"--view", "front|top|side|persp", &viewName},
      {"--out", "FILE.svg", &output},
  };
  args.declare(rows);
  if (const int code = args.read(argc, argv)) return StoppedStatus(code);
  const auto view = ParseViewKind(viewName);
  if (!view)
    return args.usage("--view takes front, top, side or persp, not '" + viewName + "'" +
                      DidYouMean(viewName, {"front", "top", "side", "persp"}));
  // Also reached by an empty word on the command line, since read() checks only options for empty
  // values.
  if (input.empty()) return args.usage("no object file given");
  if (output.empty()) return args.usage("--out FILE.svg is required");
  LwobObject object;
  // The advice ends the sentence ReadObjectFile prints when the file is a bolt recipe; other
  // failures leave it out.
  if (const int status = ReadObjectFile(Fail, input, " and writes an object file to draw", object))
    return status;
  PreviewDrawing drawing;
  // The identity matrix leaves the object at its own coordinates, as there is no scene here to
  // place it.
  AppendObjectDrawing(object, tq::identityMatrix(), drawing);
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  DrawingBounds(drawing, lo, hi);
  // The order matters: the view needs the bounds of the finished drawing, and the fit needs the
  // view.
  const PreviewView projection(*view, lo, hi);
  PreviewFit fit;
  fit.include(projection, drawing);
  std::string error, why;
  // Made only now, so an unreadable or damaged input leaves no new folders behind.
  if (!MakeParentFolders(output, error)) return Fail(1, error);
  if (!WritePreviewSvgFile(output, drawing, projection, fit, input, why))
    return Fail(1, "cannot write " + output + ": " + why);
  // The total is drawn plus omitted: 250000 segments with 50000 omitted print as "250000 lines (of
  // 300000: ...)".
  if (drawing.omitted > 0)
    std::printf("%s: %zu lines (of %zu: at most %zu per picture)\n", output.c_str(),
                drawing.segments.size(), drawing.segments.size() + drawing.omitted,
                kMaxPreviewSegments);
  else
    std::printf("%s: %zu lines\n", output.c_str(), drawing.segments.size());
  return 0;
}

}  // namespace tqhost
