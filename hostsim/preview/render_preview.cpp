#include "render_preview.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/file_io.h"
#include "flush_files.h"
#include "frame_file_names.h"
#include "item_placement.h"
#include "lwob_file.h"
#include "preview_object.h"
#include "preview_page.h"
#include "preview_svg.h"
#include "text_encoding.h"

namespace tqhost {

namespace {

PreviewDrawing DrawFrame(const Scene& scene, std::int32_t frame, int digits,
                         const std::vector<RenderedObject>& objects, const std::string& out,
                         const std::set<std::string>& placed, std::vector<std::string>& problems) {
  PreviewDrawing drawing;
  for (const RenderedObject& o : objects) {
    const SceneItem* item = scene.find(o.object);
    const std::string file = out + "/" + FrameFileName(o.stem, frame, digits, ".lwo");
    if (!item || !placed.count(file)) continue;
    std::string bytes, why;
    LwobObject object;
    if (!tq::ReadWholeFile(file, bytes, kMaxObjectFileBytes, why) ||
        !ReadLwob(bytes, object, why)) {
      problems.push_back("the preview of frame " + std::to_string(frame) + " is drawn without " +
                         file + ": " + why);
      continue;
    }
    AppendObjectDrawing(object, ItemPlacement(*item, frame), drawing);
  }
  for (int kind = 0; kind < kItemKinds; ++kind)
    for (const SceneItem& item : scene.items(kind))
      drawing.markers.push_back(
          {SampleMotion(item.keys, frame).position, Utf8FromWindows1252(item.name)});
  return drawing;
}

std::vector<std::int32_t> FramesOf(const FrameRange& range) {
  std::vector<std::int32_t> frames;
  const std::int64_t step = range.step < 1 ? 1 : range.step;
  for (std::int64_t f = range.first; f <= range.last; f += step) frames.push_back(std::int32_t(f));
  return frames;
}

}  // namespace

bool WriteRenderPreviews(const Scene& scene, const FrameRange& range,
                         const std::vector<RenderedObject>& objects, const std::string& out,
                         const std::vector<std::string>& placed, ViewKind view,
                         std::size_t& pictures, std::vector<std::string>& problems,
                         std::string& error) {
  pictures = 0;
  const std::set<std::string> placedFiles(placed.begin(), placed.end());
  const std::vector<std::int32_t> frames = FramesOf(range);
  const int digits = FrameDigits(scene, range);
  std::vector<PreviewDrawing> drawings;
  drawings.reserve(frames.size());
  for (std::int32_t f : frames)
    drawings.push_back(DrawFrame(scene, f, digits, objects, out, placedFiles, problems));

  // One fit over the whole range, so that the frames line up.
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (const PreviewDrawing& d : drawings) {
    tq::Vector3 a{}, b{};
    if (!DrawingBounds(d, a, b)) continue;
    lo = any ? tq::Vector3{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)} : a;
    hi = any ? tq::Vector3{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)} : b;
    any = true;
  }
  const PreviewView projection(view, lo, hi);
  PreviewFit fit;
  for (const PreviewDrawing& d : drawings) fit.include(projection, d);

  std::vector<PreviewFrame> pageFrames;
  // Put on disk together at the end, as the render's frame files are, not one by one.
  std::vector<std::string> written;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::int32_t f = frames[i];
    const std::string name = FrameFileName("preview", f, digits, ".svg");
    std::string why;
    written.push_back(out + "/" + name);
    if (!WritePreviewSvgFile(written.back(), drawings[i], projection, fit,
                             "frame " + std::to_string(f), why, tq::Flush::NotNow)) {
      error = "cannot write " + out + "/" + name + ": " + why;
      return false;
    }
    ++pictures;
    pageFrames.push_back({f, name});
  }
  const std::string page =
      WritePreviewPage("Thunderquill preview", pageFrames, scene.framesPerSecond);
  std::string why;
  if (!tq::ReplaceFile(out + "/index.html", page, tq::FileMode::Binary, why, tq::Flush::NotNow)) {
    error = "cannot write " + out + "/index.html: " + why;
    return false;
  }
  written.push_back(out + "/index.html");
  return FlushFiles(written, error);
}

}  // namespace tqhost
