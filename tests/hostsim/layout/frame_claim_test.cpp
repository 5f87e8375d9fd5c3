// A render's claim on its output folder: two renders clash exactly when one file would be
// written by both, and terms that are not a render's clash with everything.
#include "frame_claim.h"

#include <gtest/gtest.h>

#include <string>

namespace tqhost {
namespace {

// The claim passes through its written form, so the tests below also check that FormatFrameClaim's
// text can be read back by the code that compares claims.
LiveClaim Theirs(const FrameClaim& claim) {
  return {"4242", FrameClaimSummary(claim), FormatFrameClaim(claim)};
}

TEST(FrameClaim, RendersClashWhenOneFileWouldBeWrittenByBoth) {
  // A claim is first frame, last frame and step, then the object names, then single files. Names
  // clash whatever their case: RAIN meets rain, and the refusal uses this run's spelling.
  const FrameClaim ours{{1, 12, 1}, {"cloud", "rain"}, {}};
  const struct {
    const char* name;
    FrameClaim theirs;
    // Looked for anywhere in the refusal, so a case may give just a part of it. The frame named is
    // the first one shared: 1-12 against 2-12 by twos gives 2.
    const char* clash;  // the end of the refusal, or empty
  } cases[] = {
      {"the next slice", {{13, 24, 1}, {"cloud", "rain"}, {}}, ""},
      {"an overlapping slice",
       {{12, 24, 1}, {"cloud", "rain"}, {}},
       "writes frame 12 of cloud there too (slices sharing an output folder need frames that do "
       "not overlap)"},
      {"the whole run", {{1, 48, 1}, {"RAIN"}, {}}, "writes frame 1 of rain there too"},
      {"another scene's objects", {{1, 12, 1}, {"sun"}, {}}, ""},
      {"frames between ours", {{2, 12, 2}, {"cloud"}, {"index.html"}}, "writes frame 2 of cloud"},
      {"a single frame inside", {{7, 7, 1}, {"cloud"}, {}}, "writes frame 7 of cloud"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = FrameClaimClash("out", ours, Theirs(c.theirs));
    if (*c.clash == '\0') {
      EXPECT_EQ(said, "");
    } else {
      // Finding the text at position 0 means the refusal starts with it. It stops at "frame"
      // because the summary goes on with "s 1-24" for a run but " 7" for a single frame.
      EXPECT_EQ(said.rfind("cannot write frames 1-12 into out: thunderquill run pid 4242 (writing "
                           "frame",
                           0),
                0u)
          << said;
      EXPECT_NE(said.find(c.clash), std::string::npos) << said;
    }
  }
}

TEST(FrameClaim, InterleavedFramesAndSingleFilesAreToldApart) {
  const FrameClaim odd{{1, 99, 2}, {"cloud"}, {}};
  EXPECT_EQ(FrameClaimClash("out", odd, Theirs({{2, 100, 2}, {"cloud"}, {}})), "");
  // Steps of 3 from 4 give 4, 7, 10, and 7 is the first odd one; the even frames above never meet
  // the odd ones.
  EXPECT_NE(FrameClaimClash("out", odd, Theirs({{4, 100, 3}, {"cloud"}, {}})), "");  // 7
  const FrameClaim page{{1, 12, 1}, {"cloud", "preview"}, {"index.html"}};
  // Frames 13-24 of preview miss 1-12, so index.html is the one file both would write.
  EXPECT_NE(FrameClaimClash("out", page, Theirs({{13, 24, 1}, {"preview"}, {"index.html"}}))
                .find("writes index.html there too"),
            std::string::npos);
  EXPECT_EQ(FrameClaimSummary(page), "writing frames 1-12");
  EXPECT_EQ(FrameClaimSummary({{5, 5, 1}, {}, {}}), "writing frame 5");
}

TEST(FrameClaim, CoversTheFilesItsRunWrites) {
  // The frames claimed are 10, 12, 14, 16, 18 and 20: 11 falls between the steps and 22 past the
  // end. Case is ignored in the name and the extension, but an added .bak makes it another file.
  const ClaimedFiles theirs(Theirs({{10, 20, 2}, {"Cloud", "preview"}, {"index.html"}}));
  const struct {
    const char* name;
    bool covered;
  } cases[] = {
      {"Cloud.0010.lwo", true},
      {"Cloud.0020.lwo", true},
      {"Cloud.0011.lwo", false},
      {"Cloud.0022.lwo", false},
      {"preview.0014.svg", true},
      {"Rain.0010.lwo", false},
      {"index.html", true},
      {"Cloud.0010.lwo.bak", false},
      {"CLOUD.0012.LWO", true},
      {"Cloud.lwo", false},
      {".lwo", false},
      {"Cloud.-0012.lwo", false},
  };
  for (const auto& c : cases) EXPECT_EQ(theirs.covers(c.name), c.covered) << c.name;
  // Terms that cannot be read cover any name, so files of a run whose claim is unclear count as
  // its own.
  EXPECT_TRUE(ClaimedFiles({"7", "", "not a claim"}).covers("anything"));
}

TEST(FrameClaim, TermsThatAreNotARendersClashWithEverything) {
  const FrameClaim ours{{1, 12, 1}, {"cloud"}, {}};
  // Among these are terms with no frames, no step, a last frame before the first, a step of 0,
  // trailing letters and an unknown line.
  for (const char* terms :
       {"", "stem cloud\n", "frames 1 2\n", "frames 5 1 1\n", "frames 1 2 0\n", "frames 1 2 1x\n",
        "frames 1 2 1\nsize 3\n", "frames 9999999 99999999 1\n", "\n"}) {
    SCOPED_TRACE(terms);
    // The summary here reads well although the terms do not, so the refusal has to come from the
    // terms.
    EXPECT_NE(FrameClaimClash("out", ours, {"7", "writing frames 1-2", terms})
                  .find("holds files there this run cannot tell apart from its own"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tqhost
