#include "scene_render.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "bolt_census.h"
#include "file_io.h"
#include "file_status.h"
#include "flush_files.h"
#include "frame_file_names.h"
#include "lwob_file.h"
#include "place_file.h"
#include "progress_line.h"
#include "render_plan.h"
#include "terminal.h"

namespace tqhost {

namespace {

std::string SafeStem(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    // Works byte by byte, so a two-byte UTF-8 character becomes two underscores. Different names
    // can end up alike, "a b" and "a_b" for one; OutputStems separates them.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  // Leading dots would hide the file or name a folder.
  if (out.empty() || out[0] == '.') out.insert(0, "_");
  return out;
}

constexpr const char* kNotWritten = "it was not written for this frame";

// Why a file of the given size cannot be written in the folder of file now (", as its folder
// cannot be written: No space left on device"), "" when it can. Tried under a temporary name
// that is removed whatever happens.
std::string UnwritableFolder(const std::string& file, std::size_t size) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  tq::FileReplacement probe((folder.empty() ? "." : folder) + "/.thunderquill.probe",
                            tq::FileMode::Binary);
  if (probe.write(std::string(std::max<std::size_t>(size, 4096), '\0'))) return "";
  std::string why;
  probe.commit(why, tq::Flush::NotNow);
  return ", as its folder cannot be written: " + why;
}

// The host's memory of the files it has read this run, to tell a file written for this frame
// from one left standing by an evaluation that could not write.
class FreshFiles {
 public:
  explicit FreshFiles(std::int64_t runStart) : runStart_(runStart) {}

  // The file's bytes when it was written for this evaluation; else false and why. The bytes
  // and the status are read through one handle, so they are of one file.
  bool read(const std::string& path, std::string& bytes, std::string& why) {
    const std::optional<FileStatus> now = ReadFileWithStatus(path, bytes, kMaxObjectFileBytes, why);
    const auto seen = seen_.find(path);
    std::error_code ec;
    // The earlier frame's file was moved into the output folder: nothing at the name now
    // means the module wrote nothing there since.
    if (!now && seen != seen_.end() && !std::filesystem::exists(path, ec) && !ec)
      why = std::string(kNotWritten) +
            " (nothing stands there since the earlier frame's file "
            "was taken)";
    if (!now) return false;
    if (seen != seen_.end() && seen->second.sameFileAs(*now)) {
      why = std::string(kNotWritten) + " (it still holds an earlier frame's object)";
      return false;
    }
    if (seen == seen_.end() && now->written < runStart_) {
      why = std::string(kNotWritten) + " (it is older than this run)";
      return false;
    }
    if (seen == seen_.end())
      seen_.emplace(path, *now);
    else
      seen->second = *now;
    return true;
  }

 private:
  std::int64_t runStart_;
  std::map<std::string, FileStatus> seen_;
};

// A file whose FORM length does not account for every byte was cut off or overwritten.
bool IsWhole(const std::string& bytes) {
  return bytes.size() >= 8 && std::uint64_t(LwobU32(bytes.data() + 4)) + 8 == bytes.size();
}

// The named file's bytes and their chunks when it was written for this frame, whole and a
// valid object; else false and why it cannot be taken.
bool TakeFile(FreshFiles& fresh, const std::string& file, std::string& bytes, LwobChunks& chunks,
              std::string& why) {
  std::string reason;
  if (!fresh.read(file, bytes, reason)) {
    why = "the module named " + file + ", which cannot be taken: " + reason;
    // The module cannot say why it did not write; its folder can.
    if (reason.rfind(kNotWritten, 0) == 0) why += UnwritableFolder(file, bytes.size());
    return false;
  }
  if (!IsWhole(bytes)) {
    why = file + " is not whole: its FORM length does not match its " +
          std::to_string(bytes.size()) + " bytes";
    return false;
  }
  // Checked where it stands: neither the census nor an observer needs a copy of it.
  if (!ScanLwob(bytes, chunks, reason)) {
    why = file + " is not a valid object file: " + reason;
    return false;
  }
  return true;
}

}  // namespace

std::size_t FrameRange::count() const {
  if (last < first || step < 1) return 0;
  // Counts the first frame and each full step after it: 1 to 10 by 4 is 9 / 4 = 2, plus 1, for
  // frames 1, 5 and 9. The 64-bit difference cannot overflow for distant ends.
  return std::size_t((std::int64_t(last) - first) / step) + 1;
}

std::vector<std::string> OutputStems(const Scene& scene, const std::vector<LWItemID>& carriers) {
  std::vector<std::string> stems;
  // Kept in lower case: on a file system that ignores case, "Bolt" and "BOLT" are one file.
  std::set<std::string> taken;
  const auto key = [](std::string stem) {
    for (char& c : stem)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return stem;
  };
  for (LWItemID id : carriers) {
    const SceneItem* item = scene.find(id);
    std::string stem = SafeStem(item ? item->name : "object");
    if (taken.count(key(stem))) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "_%08X", unsigned(id));
      stem += suffix;
      // An earlier object may already be named like that ("a_00000002"): two objects must
      // never write one file.
      const std::string withId = stem;
      for (int n = 2; taken.count(key(stem)); ++n) stem = withId + "_" + std::to_string(n);
    }
    taken.insert(key(stem));
    stems.push_back(stem);
  }
  return stems;
}

RenderResult RenderFrames(LayoutSession& session, const RenderPlan& plan,
                          const std::string& outFolder, std::int64_t runStart, std::FILE* progress,
                          const FrameObserver& observe, const std::function<bool()>& stopped) {
  RenderResult result;
  FreshFiles fresh(runStart);
  const std::vector<std::string>& stems = plan.stems;
  const std::size_t total = plan.range.count();
  std::vector<std::string> placed;  // every output file this run wrote, in the order written
  std::vector<bool> noted(plan.carriers.size(), false);
  ProgressLine line(total >= kProgressFrames ? progress : nullptr, IsTerminal(progress),
                    kProgressInterval);
  for (std::size_t n = 0; n < total && !(stopped && stopped()); ++n) {
    const auto frame = std::int32_t(plan.range.first + std::int64_t(n) * plan.range.step);
    for (std::size_t k = 0; k < plan.carriers.size(); ++k) {
      // Only a problem or a note names the frame.
      auto where = [&] { return "frame " + std::to_string(frame) + " of '" + stems[k] + "'"; };
      const std::optional<std::string> file = session.evaluate(plan.carriers[k], frame);
      if (!file) {
        if (!noted[k]) result.notes.push_back(where() + ": the module named no object file");
        noted[k] = true;
        continue;
      }
      std::string bytes, why;
      LwobChunks chunks;
      if (!TakeFile(fresh, *file, bytes, chunks, why)) {
        result.problems.push_back(where() + ": " + why);
        continue;
      }
      const BoltCensus census = CountBolts(chunks);
      result.bolts += census.bolts;
      result.points += census.points;
      const std::string out = outFolder + "/" + FrameFileName(stems[k], frame, plan.digits, ".lwo");
      // The module writes its file anew every frame: all but the last frame's can be moved.
      const Source source = n + 1 < total ? Source::Move : Source::Keep;
      if (PlaceFile(*file, out, bytes, why, source) == Placement::Failed) {
        result.problems.push_back(where() + ": cannot write " + out + ": " + why);
        continue;
      }
      placed.push_back(out);
      ++result.files;
      if (observe) observe(frame, k, chunks, census, out);
    }
    ++result.frames;
    line.frameDone(frame, result.frames, total);
  }
  std::string error;
  if (!FlushFiles(placed, error)) result.problems.push_back(error);
  return result;
}

}  // namespace tqhost
