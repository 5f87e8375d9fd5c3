// The object file names of a scene's blocks, checked before the module writes under them: a
// name that leaves the working folder or names one of the run's own files is found at its
// line; any other name, however odd, is not.
#include <gtest/gtest.h>

#include <string>

#include "object_name_checks.h"
#include "scene_parser.h"
#include "temp_folder.h"

namespace tqtest {
namespace {

// The second argument of NameLeavesFolder picks Windows rules, so both columns are checked on
// whatever platform runs the test. A '..' counts when it is a whole path component: '..cloud.lwo'
// and '...' stay inside, while 'sub/..' counts although it climbs no higher than the folder
// itself. The backslash and the one-letter drive prefix matter under Windows rules alone, and '1:'
// and 'ab:' are no drives.
TEST(ObjectNameChecks, NamesThatLeaveTheFolder) {
  struct Case {
    const char* name;
    bool posix;    // leaves by POSIX rules
    bool windows;  // leaves by Windows rules
  } cases[] = {
      {"cloud.lwo", false, false},
      {"sub/cloud.lwo", false, false},
      {"..cloud.lwo", false, false},
      {"cloud..lwo", false, false},
      {"./cloud.lwo", false, false},
      {"...", false, false},
      {"../victim.txt", true, true},
      {"../../.bashrc", true, true},
      {"sub/../../x", true, true},
      {"sub/..", true, true},
      {"..", true, true},
      {"/etc/passwd", true, true},
      {"//server/share/x", true, true},
      {"..\\victim.txt", false, true},
      {"sub\\..\\..\\x", false, true},
      {"\\x.lwo", false, true},
      {"C:x.lwo", false, true},
      {"c:\\x.lwo", false, true},
      {"C:/x.lwo", false, true},
      {"1:x.lwo", false, false},
      {"x:y.lwo", false, true},
      {"ab:c.lwo", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tqhost::NameLeavesFolder(c.name, false), c.posix) << c.name;
    EXPECT_EQ(tqhost::NameLeavesFolder(c.name, true), c.windows) << c.name;
  }
}

// A scene with two carriers, Cloud (whose block holds the given lines from line 4) and Rod.
tqhost::Scene SceneWithNames(const std::string& lines) {
  // Rod's own 'rod.lwo' must stay free of findings, since the tests below count what Cloud's lines
  // give and expect at most one. Cloud's lines must each end in a line break, or the EndPlugin
  // line would run into the last of them.
  const std::string text =
      "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n" + lines +
      "  EndPlugin\nObject Rod\n  Plugin ObjReplacementHandler Thunderquill\nName rod.lwo\n"
      "  EndPlugin\n";
  tqhost::Scene scene;
  std::string error;
  // A function that returns a value cannot use ASSERT_TRUE, so a parse fault marks the test as
  // failed and the scene is returned as it stands.
  EXPECT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  return scene;
}

TEST(ObjectNameChecks, EachNameFoundAtItsLineOrNot) {
  TempFolder work;
  ASSERT_FALSE(work.path().empty());
  tqhost::RunFiles run;
  run.workFolder = work.path();
  // With the output folder equal to the working folder, a bare 'Rod.0005.lwo' names the file a
  // frame would go to.
  run.outFolder = work.path();
  // The stems stand for the scene's two objects. 'Ball.0005.lwo' has the shape of a frame file,
  // but Ball is no stem here, so it passes.
  run.stems = {"Cloud", "Rod"};
  // Preview names count because of this flag; the last test of the file leaves it unset, and
  // 'preview.0005.svg' passes there.
  run.previews = true;
  // These are full paths while a Name is relative to the working folder, so the two must be
  // brought to one form first; 'out/./report.json' still matches.
  run.files = {work.file("s.scene"), work.file("out/report.json")};
  const char* frame = "a frame file of this run in its output folder";
  struct Case {
    const char* lines;
    const char* finding;  // "" for none
  } cases[] = {
      {"Name cloud.lwo\n", ""},
      {"", ""},
      {"Name\n", ""},
      {"Name ../victim.txt\n", "s.scene:4: Name '../victim.txt' leaves the working folder"},
      {"Name /tmp/x\n", "s.scene:4: Name '/tmp/x' leaves the working folder"},
      // The module keeps the last name with a value, cut to 19 characters.
      {"Name ../x\nName ok.lwo\n", ""},
      {"Name ok.lwo\nName ../x\n", "s.scene:5: Name '../x' leaves the working folder"},
      {"Name ../x\nName\n", "s.scene:4: Name '../x' leaves the working folder"},
      {"Name ok.lwo\nEnd\nName ../x\n", ""},
      {"Name ../../../../../../../etc/passwd\n",
       "s.scene:4: Name '../../../../../../.' leaves the working folder"},
      {"Name Rod.0005.lwo\n", frame},
      {"Name ./Cloud.-0012.lwo\n", frame},
      {"Name preview.0001.svg\n", frame},
      {"Name index.html\n", frame},
      {"Name Rod.05.lwo\n", ""},
      {"Name Ball.0005.lwo\n", ""},
      {"Name sub/Rod.0005.lwo\n", ""},
      {"Name default.tqo\n", "the module's default.tqo"},
      {"Name ./default.tgt\n", "the module's default.tgt"},
      {"Name .thunderquill.lock\n", "the folder's lock file"},
      {"Name s.scene\n", "a file of this run"},
      {"Name out/report.json\n", "a file of this run"},
      {"Name out/./report.json\n", "a file of this run"},
  };
  // The long '/etc/passwd' case shows that the cut comes before the check: six '../' make 18
  // characters and one more dot makes 19, and what remains still leaves the folder. A frame number
  // needs four digits, with a minus sign allowed before them, so 'Rod.05.lwo' is no frame file.
  for (const Case& c : cases) {
    const tqhost::HostWarnings found =
        tqhost::CheckObjectFileNames(SceneWithNames(c.lines), "s.scene", run);
    if (*c.finding == '\0') {
      // The streamed text is evaluated on failure alone, so front() is not called on an empty list
      // when the check holds.
      EXPECT_TRUE(found.empty()) << c.lines << tqhost::FormatRefusal(found.front());
      continue;
    }
    // This has to stop the test, because front() below needs an element.
    ASSERT_EQ(found.size(), 1u) << c.lines;
    EXPECT_NE(tqhost::FormatRefusal(found.front()).find(c.finding), std::string::npos)
        << c.lines << tqhost::FormatRefusal(found.front());
  }
}

// Windows would write the frames of such a Name to a device; elsewhere it is a file.
TEST(ObjectNameChecks, ADeviceNameIsRefusedOnWindows) {
  TempFolder work;
  tqhost::RunFiles run;
  run.workFolder = work.path();
  // Nothing but the working folder is set in run, so a finding here can come from the device name
  // and not from a stem or a listed file.
  const tqhost::HostWarnings found =
      tqhost::CheckObjectFileNames(SceneWithNames("Name NUL.lwo\n"), "s.scene", run);
#ifdef _WIN32
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(tqhost::FormatRefusal(found.front()),
            "s.scene:4: Name 'NUL.lwo' names a Windows device, not a file");
#else
  EXPECT_TRUE(found.empty());
#endif
}

TEST(ObjectNameChecks, FrameFilesCountOnlyWhereTheFramesGo) {
  // The folders are plain path text and need not exist on the disk.
  const struct {
    const char* out;
    const char* name;
    bool found;
  } cases[] = {
      {"/w/render", "Rod.0005.lwo", false},
      {"/w/render", "render/Rod.0005.lwo", true},
      {"/w/render/", "render/Rod.0005.lwo", true},
      {"/w/r", "./r/./Rod.0001.lwo", true},
      {"/w", "Rod.0005.lwo", true},
      {"/w/.", "Rod.0005.lwo", true},
      {"/w", "preview.0005.svg", false},
      {"/elsewhere", "Rod.0005.lwo", false},
  };
  // Each name is joined to /w and compared with the output folder: 'render/Rod.0005.lwo' becomes
  // '/w/render/Rod.0005.lwo', a frame file when the output goes to '/w/render'. A trailing slash
  // or a '.' component on either side makes no difference.
  for (const auto& c : cases) {
    tqhost::RunFiles run;
    run.workFolder = "/w";
    run.outFolder = c.out;
    run.stems = {"Cloud", "Rod"};
    const std::string lines = std::string("Name ") + c.name + "\n";
    EXPECT_EQ(tqhost::CheckObjectFileNames(SceneWithNames(lines), "s.scene", run).size(),
              c.found ? 1u : 0u)
        << c.out << " " << c.name;
  }
}

}  // namespace
}  // namespace tqtest
