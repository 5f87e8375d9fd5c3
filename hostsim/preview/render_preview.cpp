/*
 * Collects one drawing for each frame of the plan's range and writes them as SVG pictures with a
 * page that plays them. The constructor places the item markers, draw adds the objects' segments
 * as they come, keepFirst may shorten the range, and write comes last, because the shared view and
 * fit need the finished drawings. frames_ and drawings_ run in parallel and must keep the same
 * length.
 */
#include "render_preview.h"

#include <algorithm>

#include "file_io.h"
#include "flush_files.h"
#include "frame_file_names.h"
#include "item_placement.h"
#include "preview_object.h"
#include "preview_page.h"
#include "preview_svg.h"
#include "text_encoding.h"

namespace tqhost {

namespace {

// A step below 1 counts as 1; otherwise the loop in FramesOf would never end.
std::int64_t StepOf(const FrameRange& range) {
  return range.step < 1 ? 1 : range.step;
}

std::vector<std::int32_t> FramesOf(const FrameRange& range) {
  std::vector<std::int32_t> frames;
  // The 64-bit counter can step past the largest 32-bit frame without wrapping. Frames 0 to 10 by
  // 4 give 0, 4 and 8.
  for (std::int64_t f = range.first; f <= range.last; f += StepOf(range))
    frames.push_back(std::int32_t(f));
  return frames;
}

// One view for the whole range, its perspective camera on the centre of every drawing, and
// one fit over all of them, so that the frames line up.
PreviewView ViewOver(const std::vector<PreviewDrawing>& drawings, ViewKind view, PreviewFit& fit) {
  tq::Vector3 lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (const PreviewDrawing& d : drawings) {
    tq::Vector3 a{}, b{};
    if (!DrawingBounds(d, a, b)) continue;
    // The first bounds are taken as they are; merging them with the zero start would pull the
    // origin into the box.
    lo = any ? tq::Vector3{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)} : a;
    hi = any ? tq::Vector3{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)} : b;
    any = true;
  }
  const PreviewView projection(view, lo, hi);
  // A second pass, because the fit needs the finished projection, which needs the bounds of all
  // drawings.
  for (const PreviewDrawing& d : drawings) fit.include(projection, d);
  return projection;
}

}  // namespace

RenderPreviews::RenderPreviews(const Scene& scene, const RenderPlan& plan)
    : scene_(scene), plan_(plan), frames_(FramesOf(plan.range)) {
  // Markers are set for each frame up front, so a frame for which draw is never called still shows
  // its items.
  drawings_.resize(frames_.size());
  for (std::size_t i = 0; i < frames_.size(); ++i)
    for (int kind = 0; kind < kItemKinds; ++kind)
      for (const SceneItem& item : scene.items(kind))
        drawings_[i].markers.push_back(
            {SampleMotion(item.keys, frames_[i]).position, Utf8FromWindows1252(item.name)});
}

void RenderPreviews::draw(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks) {
  // With first 10 and step 5, frame 20 gives index 2. Frame 22 also gives 2, and frame 8 gives 0
  // as division cuts toward zero, so the frame stored at the index must match too.
  const std::int64_t at = (std::int64_t(frame) - plan_.range.first) / StepOf(plan_.range);
  const SceneItem* item =
      carrier < plan_.carriers.size() ? scene_.find(plan_.carriers[carrier]) : nullptr;
  if (!item || at < 0 || std::size_t(at) >= frames_.size() || frames_[std::size_t(at)] != frame)
    return;
  AppendObjectDrawing(chunks, ItemPlacement(*item, frame), drawings_[std::size_t(at)]);
}

void RenderPreviews::keepFirst(std::size_t frames) {
  // Only ever shortens; a later draw for a frame cut off here is ignored.
  if (frames >= frames_.size()) return;
  frames_.resize(frames);
  drawings_.resize(frames);
}

bool RenderPreviews::write(const std::string& out, ViewKind view, std::size_t& pictures,
                           std::string& error) const {
  // Counts the pictures written so far, so it is meaningful after a failure too.
  pictures = 0;
  PreviewFit fit;
  const PreviewView projection = ViewOver(drawings_, view, fit);
  std::vector<PreviewFrame> pageFrames;
  // Put on disk together at the end, as the render's frame files are, not one by one.
  std::vector<std::string> written;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const std::int32_t f = frames_[i];
    const std::string name = FrameFileName("preview", f, plan_.digits, ".svg");
    std::string why;
    written.push_back(out + "/" + name);
    if (!WritePreviewSvgFile(written.back(), drawings_[i], projection, fit,
                             "frame " + std::to_string(f), why, tq::Flush::NotNow)) {
      error = "cannot write " + out + "/" + name + ": " + why;
      return false;
    }
    ++pictures;
    pageFrames.push_back({f, name});
  }
  // The page comes after the pictures, so it names only those that were written.
  const std::string page =
      WritePreviewPage("Thunderquill preview", pageFrames, scene_.framesPerSecond);
  std::string why;
  if (!tq::ReplaceFile(out + "/index.html", page, tq::FileMode::Binary, why, tq::Flush::NotNow)) {
    error = "cannot write " + out + "/index.html: " + why;
    return false;
  }
  written.push_back(out + "/index.html");
  return FlushFiles(written, error);
}

}  // namespace tqhost
