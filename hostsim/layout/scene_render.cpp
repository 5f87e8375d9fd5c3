#include "scene_render.h"

#include <cstdio>
#include <set>

#include "bolt_census.h"
#include "core/file_io.h"
#include "lwob_file.h"
#include "place_file.h"

namespace tqhost {

namespace {

std::string SafeStem(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  // Leading dots would hide the file or name a folder.
  if (out.empty() || out[0] == '.') out.insert(0, "_");
  return out;
}

std::string FrameText(std::int32_t frame) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", int(frame));
  return buf;
}

}  // namespace

std::size_t FrameRange::count() const {
  if (last < first || step < 1) return 0;
  return std::size_t((std::int64_t(last) - first) / step) + 1;
}

std::vector<std::string> OutputStems(LayoutSession& session) {
  std::vector<std::string> stems;
  std::set<std::string> taken;
  for (LWItemID id : session.carriers()) {
    const SceneItem* item = session.host().scene().find(id);
    std::string stem = SafeStem(item ? item->name : "object");
    if (taken.count(stem)) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "_%08X", unsigned(id));
      stem += suffix;
    }
    taken.insert(stem);
    stems.push_back(stem);
  }
  return stems;
}

RenderResult RenderFrames(LayoutSession& session, const FrameRange& range,
                          const std::string& outFolder, std::FILE* progress,
                          const FrameObserver& observe) {
  RenderResult result;
  const std::vector<LWItemID> objects = session.carriers();
  const std::vector<std::string> stems = OutputStems(session);
  const std::size_t total = range.count();
  const std::size_t every = total >= kProgressFrames ? (total + 9) / 10 : 0;
  std::vector<bool> noted(objects.size(), false);
  for (std::size_t n = 0; n < total; ++n) {
    const auto frame = std::int32_t(range.first + std::int64_t(n) * range.step);
    for (std::size_t k = 0; k < objects.size(); ++k) {
      // Only a problem or a note names the frame.
      auto where = [&] { return "frame " + std::to_string(frame) + " of '" + stems[k] + "'"; };
      const std::optional<std::string> file = session.evaluate(objects[k], frame);
      if (!file) {
        if (!noted[k]) result.notes.push_back(where() + ": the module named no object file");
        noted[k] = true;
        continue;
      }
      std::string bytes, why;
      if (!tq::ReadWholeFile(*file, bytes, why)) {
        result.problems.push_back(where() + ": the module named " + *file +
                                  ", which cannot be read: " + why);
        continue;
      }
      LwobObject object;
      std::string error;
      const bool valid = ReadLwob(bytes, object, error);
      if (valid) {
        const BoltCensus census = CountBolts(object);
        result.bolts += census.bolts;
        result.points += census.points;
      } else {
        result.problems.push_back(where() + ": " + *file + " is not a valid object file: " + error);
      }
      const std::string out = outFolder + "/" + stems[k] + "." + FrameText(frame) + ".lwo";
      if (PlaceFile(*file, out, bytes, why) == Placement::Failed) {
        result.problems.push_back(where() + ": cannot write " + out + ": " + why);
        continue;
      }
      ++result.files;
      if (valid && observe) observe(frame, k, object, out);
    }
    ++result.frames;
    if (progress && every && (result.frames % every == 0 || result.frames == total)) {
      std::fprintf(progress, "thunderquill render: frame %d, %zu of %zu frames done\n", int(frame),
                   result.frames, total);
      std::fflush(progress);
    }
  }
  return result;
}

}  // namespace tqhost
