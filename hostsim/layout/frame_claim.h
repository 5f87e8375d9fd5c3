// The claim a render makes on its output folder (folder_claim.h), so that slices of a shot
// rendered at once may share one: it holds the frames of the run and the stems of its frame
// files (the carriers' and "preview" with --preview), and the single files it writes there
// (index.html with --preview). Two renders clash when one file would be written by both: a
// stem in both and a frame in both ranges, or a single file in both. Terms that do not read
// as a render's clash with everything.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "folder_claim.h"
#include "scene_render.h"

namespace tqhost {

struct FrameClaim {
  FrameRange range;
  // Each without line breaks; told apart from other runs' in any letter case.
  std::vector<std::string> stems;
  std::vector<std::string> files;
};

// The claim's line shown to other runs: "writing frames A-B" (or "writing frame A").
std::string FrameClaimSummary(const FrameClaim& claim);
// The claim's terms as its file holds them, one line each.
std::string FormatFrameClaim(const FrameClaim& claim);
// Why a render claiming ours cannot share folder with the run holding theirs; empty when
// none of their files meet.
std::string FrameClaimClash(const std::string& folder, const FrameClaim& ours,
                            const LiveClaim& theirs);
// A live claim's files, its terms read once so that many names can be asked of it.
class ClaimedFiles {
 public:
  explicit ClaimedFiles(const LiveClaim& theirs);
  // Whether the run writes the file of that name (without its folder): a frame file (.lwo or
  // .svg) of one of its stems on its frames, or one of its single files, in any letter case.
  // Terms that are not a render's cover every name.
  bool covers(const std::string& name) const;

 private:
  bool read_ = false;
  FrameRange range_;
  std::set<std::string> stems_, files_;  // in lower case
};

}  // namespace tqhost
