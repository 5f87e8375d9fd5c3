/*
 * Turns a render's claim into text lines, reads them back, and decides from two claims whether one
 * file would be written twice. FrameClaimClash compares two whole claims, ClaimedFiles tests
 * single names against one claim, and both rest on ReadFrameClaim. Where the terms cannot be read,
 * both assume a conflict.
 */
#include "frame_claim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

#include "frame_file_names.h"
#include "scene_parser.h"

namespace tqhost {
namespace {

std::string Frames(const FrameRange& range) {
  return range.first == range.last
             ? "frame " + std::to_string(range.first)
             : "frames " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

// Reads the terms FormatFrameClaim wrote; nothing when they are not a render's.
std::optional<FrameClaim> ReadFrameClaim(const std::string& terms) {
  FrameClaim claim;
  bool ranged = false;
  std::istringstream lines(terms);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' ');
    // Only the first blank separates, so a name may hold blanks itself: "stem big bolt" gives the
    // value "big bolt".
    const std::string key = line.substr(0, blank), value = line.substr(blank + 1);
    if (blank == std::string::npos) return std::nullopt;
    if (key == "frames") {
      long long first = 0, last = 0, step = 0;
      char end = 0;
      // The trailing %c finds leftovers: "1 10 2" converts three items and passes, "1 10 2x"
      // converts four and fails. The numbers are checked as 64-bit values before they are
      // narrowed. A step below 1 must not get through, as OnGrid divides by it and SharedFrame
      // advances by it.
      if (std::sscanf(value.c_str(), "%lld %lld %lld%c", &first, &last, &step, &end) != 3 ||
          step < 1 || first > last || std::llabs(first) > kMaxFrameMagnitude ||
          std::llabs(last) > kMaxFrameMagnitude || step > 2 * kMaxFrameMagnitude)
        return std::nullopt;
      claim.range = {std::int32_t(first), std::int32_t(last), std::int32_t(step)};
      ranged = true;
    } else if (key == "stem") {
      claim.stems.push_back(value);
    } else if (key == "file") {
      claim.files.push_back(value);
    } else {
      // An unknown key rejects the whole claim, since ignoring it could hide a file both runs
      // write.
      return std::nullopt;
    }
  }
  // Stems mean nothing without frames, so terms lacking a "frames" line count as unreadable.
  if (!ranged) return std::nullopt;
  return claim;
}

// The last frame need not be on the grid: 0 to 10 by 3 holds 9 but not 10.
bool OnGrid(const FrameRange& r, std::int64_t frame) {
  return frame >= r.first && frame <= r.last && (frame - r.first) % r.step == 0;
}

// A frame of both ranges, the first; nothing when they share none. Walks the one with fewer
// frames within the other's span.
std::optional<std::int32_t> SharedFrame(const FrameRange& a, const FrameRange& b) {
  // The frames are walked upwards, so the result is the lowest shared one whichever range is
  // walked. For 0 to 100 by 10 and 5 to 50 by 5 it is 10; 0 to 10 by 2 and 1 to 11 by 2 overlap
  // but share none. The 64-bit counter can step past the last frame without overflowing.
  const FrameRange& walk = a.count() <= b.count() ? a : b;
  const FrameRange& other = &walk == &a ? b : a;
  for (std::int64_t f = walk.first; f <= walk.last; f += walk.step)
    if (OnGrid(other, f)) return std::int32_t(f);
  return std::nullopt;
}

// Folds A to Z only, independent of the locale; other bytes stay as they are.
std::string Lower(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return name;
}

// The first of ours that theirs also has in any letter case (one file where the file system
// ignores case), or empty.
std::string SharedName(const std::vector<std::string>& ours,
                       const std::vector<std::string>& theirs) {
  std::set<std::string> seen;
  for (const std::string& name : theirs) seen.insert(Lower(name));
  for (const std::string& name : ours)
    if (seen.count(Lower(name))) return name;
  return "";
}

}  // namespace

std::string FrameClaimSummary(const FrameClaim& claim) {
  return "writing " + Frames(claim.range);
}

// ReadFrameClaim must accept what is written here, so a new key has to be added to both. A line
// break within a name would split its line and spoil the terms.
std::string FormatFrameClaim(const FrameClaim& claim) {
  std::string terms = "frames " + std::to_string(claim.range.first) + " " +
                      std::to_string(claim.range.last) + " " + std::to_string(claim.range.step) +
                      "\n";
  for (const std::string& stem : claim.stems) terms += "stem " + stem + "\n";
  for (const std::string& file : claim.files) terms += "file " + file + "\n";
  return terms;
}

std::string FrameClaimClash(const std::string& folder, const FrameClaim& ours,
                            const LiveClaim& theirs) {
  const std::string run = "thunderquill run pid " + theirs.pid + " (" + theirs.summary + ")";
  const std::string head = "cannot write " + Frames(ours.range) + " into " + folder + ": " + run;
  const std::optional<FrameClaim> their = ReadFrameClaim(theirs.terms);
  if (!their) return head + " holds files there this run cannot tell apart from its own";
  // Single files come before frames because they clash whatever the ranges are.
  if (const std::string file = SharedName(ours.files, their->files); !file.empty())
    return head + " writes " + file + " there too";
  // The first common stem is enough: all stems of a claim share its one range, so another common
  // stem would give the same answer.
  const std::string stem = SharedName(ours.stems, their->stems);
  if (stem.empty()) return "";
  const std::optional<std::int32_t> frame = SharedFrame(ours.range, their->range);
  if (!frame) return "";
  return head + " writes frame " + std::to_string(*frame) + " of " + stem +
         " there too (slices sharing an output folder need frames that do not overlap)";
}

ClaimedFiles::ClaimedFiles(const LiveClaim& theirs) {
  const std::optional<FrameClaim> claim = ReadFrameClaim(theirs.terms);
  // Leaving read_ false is what makes covers answer true for every name.
  if (!claim) return;
  read_ = true;
  range_ = claim->range;
  for (const std::string& stem : claim->stems) stems_.insert(Lower(stem));
  for (const std::string& file : claim->files) files_.insert(Lower(file));
}

bool ClaimedFiles::covers(const std::string& name) const {
  if (!read_) return true;
  const std::string lower = Lower(name);
  if (files_.count(lower)) return true;
  // STEM.FRAME.EXT: the stem is all before the frame's dot, which may hold dots itself.
  const std::size_t extension = lower.rfind('.');
  // In "bolt.v2.0012.lwo" this finds the dot before 0012, leaving "bolt.v2" as the stem. A name
  // whose only dot comes first is excluded, as extension - 1 would wrap around and search the
  // whole name.
  const std::size_t frameDot = extension == std::string::npos || extension == 0
                                   ? std::string::npos
                                   : lower.rfind('.', extension - 1);
  if (frameDot == std::string::npos) return false;
  const std::string stem = lower.substr(0, frameDot), ext = lower.substr(extension);
  std::int32_t frame = 0;
  // Parsing compares exactly, so it gets the lowered name and stem. It must come before OnGrid,
  // which needs the frame it sets. With frames 10 to 20 by 2, "bolt.0012.lwo" is covered and
  // "bolt.0013.lwo" is not.
  return (ext == ".lwo" || ext == ".svg") && stems_.count(stem) &&
         ParseFrameFileName(lower, stem, ext, frame) && OnGrid(range_, frame);
}

}  // namespace tqhost
