// The checks render and edit make of a scene before and after the module loads it: every
// block line the module ignores, changes or cannot honour gives one warning at its line, and
// a sound line gives none; surface files and the surface carry-over; frames never struck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "block_checks.h"
#include "file_io.h"
#include "frame_range_checks.h"
#include "iff_bytes.h"
#include "scene_parser.h"
#include "surface_bounds.h"
#include "surface_checks.h"
#include "temp_folder.h"

namespace tqtest {
namespace {

using tqhost::HostWarnings;

// For scenes that must parse; a syntax fault here would mean the test's own text is wrong, not the
// check under test.
tqhost::Scene Parse(const std::string& text) {
  tqhost::Scene scene;
  std::string error;
  EXPECT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  return scene;
}

// A scene whose carrier's block holds the given lines after one target, Ball; the first of
// them is line 8 of the file.
std::string SceneWith(const std::vector<std::string>& lines) {
  // Seven lines come before the given ones: the scene line, Object, Plugin, Version, two remarks
  // and the Target. A line added or taken away here shifts the ':8:' and the target line numbers
  // expected below.
  std::string text =
      "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
      "Version 1\n# mode and name left as they are\n#\n  Target @Ball\n";
  // The break is added here, so a given line must not bring its own.
  for (const std::string& line : lines) text += line + "\n";
  return text + "End\n  EndPlugin\nObject Ball\n";
}

// Writes one text line for each warning, so counting the line breaks counts the warnings.
std::string Joined(const HostWarnings& warnings) {
  std::string out;
  for (const auto& w : warnings) out += tqhost::FormatHostWarning(w) + "\n";
  return out;
}

// Limits count as inside: 'Branches 32' and 'Twist 1.414' give nothing. Several cases state what
// number the module ends up with: '010' read as octal is 8, 99999999999 is held at 2147483647, the
// largest signed 32-bit value, and 256 keeps its low 8 bits, which are 0.
TEST(BlockChecks, EachLineGivesItsWarningOrNone) {
  struct Case {
    std::string line;
    const char* warning;  // "" for none
  } cases[] = {
      {"    SegLen 0.5", ""},
      {"    Twist 1.414", ""},
      {"    Branches 32", ""},
      {"    BoltSeed -7", ""},
      {"    BranchSeed 0x1F", ""},
      {"    Flags 1", ""},
      {"    StrikeRadius 0", ""},
      {"    StrikeProbability 0.25", ""},
      {"    Surface ", ""},
      {"    Surface my surfaces/blue.srf", ""},
      {"    Strike 250 0", ""},
      {"    # a remark", ""},
      {"", ""},
      {"Kye 1 0 8 10",
       "unknown key 'Kye': the module ignores the line (did you mean 'Key'? "
       "scene lines go outside the plug-in block)"},
      {"Key 1 0 8 10", "(a scene line: it goes outside the plug-in block)"},
      {"    Branchs 4",
       "unknown key 'Branchs': the module ignores the line (did you mean "
       "'Branches'?)"},
      {"    branches 4", "(keys are case-sensitive: did you mean 'Branches'?)"},
      {"    Lightning 4", "unknown key 'Lightning': the module ignores the line\n"},
      {"    Branches four", "'four' is not a number: the module takes Branches 0"},
      {"    Branches 4x", "'4x' is not all a number: the module reads 4 and ignores 'x'"},
      {"    Branches 010", "'010' starts with 0, so the module reads it as octal: 8"},
      {"    Branches 99999", "Branches 99999 is outside 0 to 32: the module asks for that many"},
      {"    Branches -1", "Branches -1 is outside 0 to 32"},
      {"    Branches", "Branches has no value: the module leaves it as it was"},
      {"    BoltSeed 99999999999", "does not fit 32 bits: the module takes 2147483647"},
      {"    SegLen 0", "SegLen 0 is outside 0.00001 or more: the generator takes 0.00001"},
      {"    SegLen -1", "SegLen -1 is outside 0.00001 or more"},
      {"    SegLen half", "'half' is not a number: the module leaves SegLen as it was"},
      {"    SegLen 0.5 0.7", "'0.7' after the value of SegLen: the module ignores it"},
      {"    Twist 1.5", "Twist 1.5 is outside 0 to 1.414"},
      {"    Twist nan", "Twist nan is outside 0 to 1.414"},
      {"    StrikeRadius -3",
       "StrikeRadius -3 is outside 0 (no limit) or more: the module "
       "compares squares"},
      {"    StrikeProbability 2", "StrikeProbability 2 is outside 0 to 1"},
      {"    Strike 251 0", "Strike index 251 is outside 0 to 250: the module skips the line"},
      {"    Strike 3", "Strike 3 has no byte value: the module skips the line"},
      {"    Strike 3 none",
       "'none' is not a number: the module takes 0, switching off those "
       "eight frames"},
      {"    Strike 3 256",
       "Strike value 256 is outside 0 to 255: the module keeps its low 8 "
       "bits, 0"},
      {"    Surface " + std::string(130, 's'), "Surface is longer than 127 characters"},
      {"Name a-very-long-object-name.lwo",
       "Name is longer than 19 characters: the module keeps "
       "only 'a-very-long-object-'"},
      {"StrikeMode 3",
       "StrikeMode 3 is outside 0 (all targets), 1 (nearest) or 2 (one at "
       "random): the module builds no bolt"},
      {"  Target 0x7",
       "Target 0x7 names no item of the scene: the module strikes it at the "
       "world origin"},
      {"  Target Ball", "Target 'Ball' is not a 32-bit item number: the module starts no target"},
  };
  for (const Case& c : cases) {
    const tqhost::Scene scene = Parse(SceneWith({c.line}));
    // The check works on the parsed scene, where '@' targets are already replaced by item numbers.
    // That is why 'Target Ball' without the '@' gets this far and is reported as no number.
    const std::string found = Joined(tqhost::CheckBlocks(scene, "s.scene").warnings);
    if (*c.warning == '\0') {
      // Compared as text, so an unexpected warning is printed when this fails.
      EXPECT_EQ(found, "") << c.line;
    } else {
      EXPECT_NE(found.find("s.scene:8: warning: "), std::string::npos) << c.line << "\n" << found;
      // A part of the message is enough, and the place is checked separately above. The
      // 'Lightning' case ends its text with a line break to show that no suggestion follows when
      // no known key is close.
      EXPECT_NE(found.find(c.warning), std::string::npos) << c.line << "\n" << found;
      // One fault must give one warning: 'Key 1 0 8 10' is both an unknown key and a misplaced
      // scene line, and both facts have to share a single message.
      EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << c.line << "\n" << found;
    }
  }
}

// What a line means here depends on the lines before it: whether a target is open, whether that
// target has the key already, and whether End has been passed.
TEST(BlockChecks, KeysOutOfPlaceRepeatedOrAfterEnd) {
  const tqhost::Scene scene = Parse(
      "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
      "    SegLen 2\n"                        // 4: before any Target
      "  Target @Ball\n    SegLen 1\n"        // 5, 6
      "    SegLen 3\n"                        // 7: again
      "  Target nothing\n    Twist 0.2\n"     // 8, 9: no target started
      "  Target @Ball\n    SegLen 4\n"        // 10, 11: a new target, no repeat
      "End\n    Branches 2\n\n    Twist 1\n"  // 12, 13, 15 after End
      "  EndPlugin\nObject Ball\n");
  const std::string found = Joined(tqhost::CheckBlocks(scene, "s.scene").warnings);
  EXPECT_EQ(found,
            "s.scene:4: warning: 'SegLen' belongs to a target, but no Target line before it "
            "started one: the module ignores it\n"
            "s.scene:7: warning: 'SegLen' is given again for this target: the module uses this "
            "value, not the one on line 6\n"
            "s.scene:8: warning: Target 'nothing' is not a 32-bit item number: the module starts "
            "no target and ignores the target lines up to the next Target\n"
            "s.scene:9: warning: 'Twist' belongs to a target, but no Target line before it "
            "started one: the module ignores it\n"
            "s.scene:13: warning: the module stops reading at End (line 12): this line and the "
            "1 after it are ignored\n");
}

TEST(BlockChecks, TellWhichLinesStartedTargetsAndTheirSurfaces) {
  const tqhost::Scene scene =
      Parse(SceneWith({"    Surface a.srf", "  Target @Ball", "  Target @Cloud",
                       "    Surface b.srf", "    Surface c.srf"}));
  const tqhost::BlockCheck check = tqhost::CheckBlocks(scene, "s.scene");
  // Ball has no block and so no entry; the count must hold before the element is indexed.
  ASSERT_EQ(check.objects.size(), 1u);
  EXPECT_EQ(check.objects[0].targetLines, (std::vector<int>{7, 9, 10}));
  EXPECT_EQ(check.objects[0].surfaceLines, (std::vector<int>{8, 0, 12}));
}

// First the problem text for single files, then CheckSurfaces on a scene that uses some of them.
// The second part reuses the files good, bare and text, so they must keep their contents until the
// end.
TEST(SurfaceChecks, FilesTheModuleFindsNoSurfaceInAndTheCarryOver) {
  TempFolder folder;
  const std::string good = folder.file("good.srf"), bare = folder.file("bare.srf"),
                    text = folder.file("text.srf"), cut = folder.file("cut.srf");
  // The length is given because the name is followed by zero bytes, at which a plain literal would
  // be cut to 'Blue'.
  ASSERT_TRUE(tq::ReplaceFile(good, Form("SURF", Chunk("SURF", std::string("Blue\0\0", 6))),
                              tq::FileMode::Binary));
  // A proper FORM of type SURF, but without a chunk of that name inside: the form type alone does
  // not make a surface.
  ASSERT_TRUE(tq::ReplaceFile(bare, Form("SURF", Chunk("COLR", "abcd")), tq::FileMode::Binary));
  ASSERT_TRUE(tq::ReplaceFile(text, "just words", tq::FileMode::Binary));
  // A SURF chunk whose length runs past the file's end is not read.
  std::string shortened = Form("SURF", Chunk("SURF", std::string(40, 'x')));
  // The chunk header still claims 40 bytes while 30 of them are left in the file.
  shortened.resize(shortened.size() - 10);
  ASSERT_TRUE(tq::ReplaceFile(cut, shortened, tq::FileMode::Binary));
  EXPECT_EQ(tqhost::SurfaceFileProblem(good), "");
  EXPECT_EQ(tqhost::SurfaceFileProblem(bare), "has no SURF chunk");
  EXPECT_EQ(tqhost::SurfaceFileProblem(cut), "has no SURF chunk");
  // A FORM length that ends inside the SURF chunk's header: the module reads the chunk all the
  // same, since the file holds it whole, so the host must not say the bolts wear Default.
  std::string overrun = Form("SURF", Chunk("COLR", "abcd") + Chunk("SURF", "Blue"));
  std::string shortLength;
  // The length counts the 4 bytes of the form type, the 12 of the COLR chunk (8 of header and 4 of
  // data) and 2 bytes of the SURF chunk's header, 18 in all.
  PutU32(shortLength, 4 + 12 + 2);
  // Bytes 4 to 7 of the file hold the FORM length, right behind the word FORM. The replacement has
  // the same size, so the chunks do not move.
  overrun.replace(4, 4, shortLength);
  ASSERT_TRUE(tq::ReplaceFile(folder.file("overrun.srf"), overrun, tq::FileMode::Binary));
  EXPECT_EQ(tqhost::SurfaceFileProblem(folder.file("overrun.srf")), "");
  EXPECT_EQ(tqhost::SurfaceFileProblem(text), "is not an IFF file (it does not begin with FORM)");
  // No file of this name was written, so the system's own reason is expected in the brackets.
  EXPECT_EQ(tqhost::SurfaceFileProblem(folder.file("none.srf")),
            "cannot be read (No such file or directory)");
  // Beyond the surface bounds the module takes the file for damaged. It takes the last SURF.
  const std::string huge = folder.file("huge.srf"), big = folder.file("big.srf"),
                    late = folder.file("late.srf");
  // The largest chunk still accepted. The messages below give the bound as 65536, so one more 's'
  // makes 65537.
  const std::string atBound(tq::kMaxSurfaceChunkBytes, 's');
  ASSERT_TRUE(
      tq::ReplaceFile(huge, Form("SURF", Chunk("SURF", atBound + "s")), tq::FileMode::Binary));
  // The SURF chunk is within its bound here. The JUNK data alone fills the whole file bound, and
  // the headers and the SURF chunk push the file over it.
  ASSERT_TRUE(tq::ReplaceFile(
      big,
      Form("SURF",
           Chunk("SURF", atBound) + Chunk("JUNK", std::string(tq::kMaxSurfaceFileBytes, 'j'))),
      tq::FileMode::Binary));
  // The first SURF chunk would do, but the last one counts and is two bytes too long. The 65538 in
  // the message tells which chunk was judged, and sets it apart from the 65537 of huge.srf.
  ASSERT_TRUE(tq::ReplaceFile(late,
                              Form("SURF", Chunk("SURF", "Blue") + Chunk("SURF", atBound + "ss")),
                              tq::FileMode::Binary));
  EXPECT_EQ(tqhost::SurfaceFileProblem(huge),
            "is damaged: its SURF chunk holds 65537 bytes, more than any surface description (at "
            "most 65536)");
  EXPECT_EQ(tqhost::SurfaceFileProblem(late),
            "is damaged: its SURF chunk holds 65538 bytes, more than any surface description (at "
            "most 65536)");
  // rfind with position 0 tests for a beginning, so the size in the brackets is left open.
  EXPECT_EQ(tqhost::SurfaceFileProblem(big).rfind("is larger than a surface file can be (", 0), 0u);
  // The same path is written again without the JUNK chunk, which shows that a chunk of exactly the
  // bound is accepted.
  ASSERT_TRUE(tq::ReplaceFile(big, Form("SURF", Chunk("SURF", atBound)), tq::FileMode::Binary));
  EXPECT_EQ(tqhost::SurfaceFileProblem(big), "");

  // Cloud's block targets Ball with a good file, Rod with no Surface line and Pole with a bare
  // file; Seeker's targets Ball without a Surface. The objects are numbered in order, so Ball, Rod
  // and Pole are 0x10000003 to 0x10000005 in the lists below.
  const tqhost::Scene scene = Parse(
      "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
      "  Target @Ball\n    Surface " +
      good +
      "\n  Target @Rod\n  Target @Pole\n"
      "    Surface " +
      bare +
      "\n  EndPlugin\n"
      "Object Seeker\n  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
      "Object Ball\nObject Rod\nObject Pole\n");
  // Supplies the line numbers that the saved blocks lack: CheckSurfaces takes the file names from
  // loaded and the places from here, so both must list the objects and their targets in the same
  // order.
  const tqhost::BlockCheck check = tqhost::CheckBlocks(scene, "s.scene");
  // As the module saves them after loading: Rod's surface came from default.tgt.
  const std::vector<std::vector<std::string>> loaded = {
      {"  Target 0x10000003", "    Surface " + good, "  Target 0x10000004", "    Surface " + text,
       "  Target 0x10000005", "    Surface " + bare},
      {"  Target 0x10000003", "    Surface "}};
  const std::string found = Joined(tqhost::CheckSurfaces(scene, "s.scene", check.objects, loaded));
  EXPECT_EQ(found,
            "s.scene:6: warning: surface file '" + text +
                "' (from default.tgt) is not an IFF file (it does not begin with FORM): the bolts "
                "to Rod wear the surface 'Default' without a description\n"
                "s.scene:8: warning: surface file '" +
                bare +
                "' has no SURF chunk: the bolts to Pole wear the surface 'Default' without a "
                "description\n"
                "s.scene:11: note: 'Seeker': Ball has no Surface; it wears the latest strike's\n");
  // With no surface anywhere there is nothing to carry over.
  const std::vector<std::vector<std::string>> none = {{"  Target 0x10000003", "    Surface "},
                                                      {"  Target 0x10000003"}};
  // A Surface line without a value and a target without the line at all both count as having no
  // surface.
  EXPECT_EQ(Joined(tqhost::CheckSurfaces(scene, "s.scene", check.objects, none)), "");
}

TEST(FrameRangeChecks, FramesNeverStruckARangeOutsideTheSceneAndOffItsSteps) {
  // By steps of 7 from -20 the frames run -20, -13, -6, 1 and so on, and the last one not after
  // 3000 is 2997. The warnings must name such frames, not the bare limits of the range.
  const tqhost::Scene scene = Parse(
      "ThunderquillScene 1\nFirstFrame -20\nLastFrame 3000\nFrameStep 7\nObject Cloud\n"
      "  Plugin ObjReplacementHandler Thunderquill\n  Target 0x10000001\n  EndPlugin\n");
  struct Case {
    // First frame, last frame and step.
    tqhost::FrameRange range;
    // The text given to --frames, or empty when the range is the scene's own. It decides the place
    // a warning names: the FirstFrame or LastFrame line of the file, or the option.
    const char* option;
    const char* warnings;
  } cases[] = {
      {{-20, 3000, 7},
       "",
       "s.scene:2: warning: frames -20 to -6 of the range are never struck: strike frames cover "
       "0 to 2007\n"
       "s.scene:3: warning: frames 2010 to 2997 of the range are never struck: strike frames "
       "cover 0 to 2007\n"},
      {{1, 2000, 7}, "1-2000", ""},
      {{-6, -1, 7},
       "-6--1",
       "--frames -6--1: warning: frame -6 of the range is never struck: strike frames cover 0 "
       "to 2007\n"},
      {{2003, 3100, 7},
       "2003-3100",
       "--frames 2003-3100: warning: frames 2010 to 3095 of the range are never struck: strike "
       "frames cover 0 to 2007\n"
       "--frames 2003-3100: warning: the range reaches outside the scene's frames -20 to 3000: "
       "the frames outside it are rendered all the same\n"},
      {{5, 9, 7},
       "5-9",
       "--frames 5-9: warning: frame 5 is not one of the scene's frames (-20 by 7): the files "
       "cannot be those of a whole run\n"},
  };
  // The strike bytes have indexes 0 to 250 with eight frames each, so 251 times 8 is 2008 frames,
  // 0 to 2007. The first step past that is 2010, since 2030 is 290 times 7. From 2003 the last
  // frame up to 3100 is 3095. Frame 5 is 25 after -20, no multiple of 7, so it falls between the
  // scene's frames.
  for (const Case& c : cases)
    EXPECT_EQ(Joined(tqhost::CheckFrameRange(scene, "s.scene", c.range, c.option)), c.warnings)
        << c.option;
  // Without a target nothing is ever struck, so no frame is worth a word.
  const tqhost::Scene idle = Parse(
      "ThunderquillScene 1\nLastFrame 3000\nObject Cloud\n"
      "  Plugin ObjReplacementHandler Thunderquill\n  EndPlugin\n");
  // With a target, the frames from 2008 on would be reported here.
  EXPECT_EQ(Joined(tqhost::CheckFrameRange(idle, "s.scene", {1, 3000, 1}, "")), "");
}

}  // namespace
}  // namespace tqtest
