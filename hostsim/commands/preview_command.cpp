// thunderquill preview: draws one object file as an SVG picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "core/file_io.h"
#include "lwob_file.h"
#include "make_folders.h"
#include "option_reader.h"
#include "preview_object.h"
#include "preview_svg.h"
#include "preview_view.h"
#include "recipe_check.h"

namespace tqhost {

namespace {

const char kHelp[] =
    "usage: thunderquill preview FILE.lwo [--view front|top|side|persp] --out FILE.svg\n"
    "\n"
    "Draws the polygons of an object file (the bolts 'render', 'bolt' and 'load' write) as\n"
    "lines in an SVG picture, in the colours of their surfaces. Default view: front.\n"
    "A picture draws at most 250000 lines; when the object has more, the picture's caption\n"
    "and the line printed say how many were drawn.\n";

}  // namespace

int RunPreviewCommand(int argc, char** argv) {
  // "front" stays in place when --view is absent, because the reader writes only the options it
  // was given.
  std::string input, output, viewName = "front";
  OptionReader args("preview", kHelp);
  args.positional("file", input);
  args.option("--view", viewName);
  args.option("--out", output);
  if (const int code = args.read(argc, argv)) return code < 0 ? 0 : code;
  // An unknown view name gives an empty result and is refused before any file is opened.
  const auto view = ParseViewKind(viewName);
  if (!view) return args.usage("--view takes front, top, side or persp, not '" + viewName + "'");
  if (input.empty()) return args.usage("no object file given");
  if (output.empty()) return args.usage("--out FILE.svg is required");
  std::string bytes, error, why;
  if (!tq::ReadWholeFile(input, bytes, kMaxObjectFileBytes, why)) {
    std::fprintf(stderr, "thunderquill preview: cannot read %s: %s\n", input.c_str(), why.c_str());
    return 1;
  }
  LwobObject object;
  // The recipe test comes only after the object reader has refused the bytes. It changes the
  // message and not the status, which is 2 in both cases.
  if (!ReadLwob(bytes, object, error)) {
    if (IsBoltRecipe(bytes))
      std::fprintf(stderr,
                   "thunderquill preview: %s is a bolt recipe, not an object file: "
                   "'thunderquill load' reads it and writes an object file to draw\n",
                   input.c_str());
    else
      std::fprintf(stderr, "thunderquill preview: %s: %s\n", input.c_str(), error.c_str());
    return 2;
  }
  PreviewDrawing drawing;
  // The identity matrix leaves the points in the object's own coordinates.
  AppendObjectDrawing(object, tq::identityMatrix(), drawing);
  // Both corners start at the origin so that they have defined values before DrawingBounds is
  // called.
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  DrawingBounds(drawing, lo, hi);
  // The order matters: the projection needs the bounds of the finished drawing, and the fit needs
  // the projection. All three are then handed to the writer.
  const PreviewView projection(*view, lo, hi);
  PreviewFit fit;
  fit.include(projection, drawing);
  // Folders are made only once the input has been read and drawn, so a bad object file leaves no
  // new folders behind.
  if (!MakeParentFolders(output, error)) {
    std::fprintf(stderr, "thunderquill preview: %s\n", error.c_str());
    return 1;
  }
  if (!WritePreviewSvgFile(output, drawing, projection, fit, input, why)) {
    std::fprintf(stderr, "thunderquill preview: cannot write %s: %s\n", output.c_str(),
                 why.c_str());
    return 1;
  }
  // The total is the lines drawn plus those left out: 250000 drawn and 1200 omitted print as
  // "250000 lines (of 251200: at most 250000 per picture)". An incomplete picture still ends with
  // status 0.
  if (drawing.omitted > 0)
    std::printf("%s: %zu lines (of %zu: at most %zu per picture)\n", output.c_str(),
                drawing.segments.size(), drawing.segments.size() + drawing.omitted,
                kMaxPreviewSegments);
  else
    std::printf("%s: %zu lines\n", output.c_str(), drawing.segments.size());
  return 0;
}

}  // namespace tqhost
