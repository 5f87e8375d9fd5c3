// "thunderquill edit" as a user runs it: a scene edited and saved must render as it did
// where nothing was changed, whatever the strike mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "file_io.h"
#include "run_program.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

namespace fs = std::filesystem;

// Scene, script and output names in args are relative to folder, where the program runs; the tests
// then look at the same files by full path through folder_.file().
ProgramRun Thunderquill(const std::vector<std::string>& args, const std::string& folder) {
  return RunProgram(TQ_THUNDERQUILL, args, folder);
}

// A failed ASSERT_TRUE leaves this helper but not the test that called it: the test is marked
// failed and goes on to its next step. The same holds for Render() and Edit() below.
void Write(const std::string& path, const std::string& text) {
  ASSERT_TRUE(tq::ReplaceFile(path, text, tq::FileMode::Binary)) << path;
}

// Uses EXPECT_TRUE because gtest's ASSERT_ macros cannot stand in a function that returns a value.
// A failed read marks the test failed and still returns whatever bytes holds. The limit passed is
// 64 << 20, or 67108864 bytes.
std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(tq::ReadWholeFile(path, bytes, 64u << 20)) << path;
  return bytes;
}

// Every file of a folder by name, with its bytes.
std::vector<std::pair<std::string, std::string>> Files(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(folder))
    files.emplace_back(e.path().filename().string(), Read(e.path().string()));
  // directory_iterator gives names in no set order, so without the sort two equal folders could
  // compare unequal. Pairs sort by name first, and names within one folder are unique.
  std::sort(files.begin(), files.end());
  return files;
}

// A source with five targets in an order that is neither sorted nor reversed, so that a
// change of order shows in every mode: One Target picks by position, Nearest breaks ties by
// position (B and D are as near), All emits the bolts in list order.
std::string SceneWithMode(int mode) {
  std::string block = "Version 1\nStrikeMode " + std::to_string(mode) + "\nName src.lwo\n";
  // Seeds go up by ten per target, in list order: C gets 3 and 4, A 13 and 14, E 23 and 24, B 33
  // and 34, D 43 and 44. No two targets share a seed, so a target that took another's place or
  // settings would draw other bolts.
  int seed = 3;
  for (const char* name : {"C", "A", "E", "B", "D"}) {
    block += std::string("  Target @") + name + "\n    Branches 1\n    BoltSeed " +
             std::to_string(seed) + "\n    BranchSeed " + std::to_string(seed + 1) + "\n";
    seed += 10;
  }
  block += "    Strike 0 170\nEnd\n";
  // The block goes between the Plugin and EndPlugin lines of Src, the object these tests edit. A
  // and E have a second key at frame 24, the last one rendered, so their distance from Src changes
  // over the run.
  return "ThunderquillScene 1\nFirstFrame 1\nLastFrame 24\n"
         "Object Src\n  Key 1 0 0 0\n  Plugin ObjReplacementHandler Thunderquill\n" +
         block +
         "  EndPlugin\n"
         "Object A\n  Key 1 -3 0 0\n  Key 24 3 0 0\n"
         "Object B\n  Key 1 0 4 0\n"
         "Object C\n  Key 1 5 0 1\n"
         "Object D\n  Key 1 0 -4 0\n"
         "Light E\n  Key 1 2 2 2\n  Key 24 -2 2 2\n";
}

class EditCommand : public ::testing::Test {
 protected:
  // Makes the folder the tests name with --workdir. gtest builds a new fixture for each test, so
  // files left in folder_ by one test are not seen by the next.
  void SetUp() override { fs::create_directory(folder_.file("work")); }

  // The pictures land in the folder out under folder_, where Files() can gather them. A render
  // that does not exit with 0 fails the test with the program's own output as the message.
  void Render(const std::string& scene, const std::string& out) {
    const ProgramRun run =
        Thunderquill({"render", scene, "--workdir", "work", "--out", out}, folder_.path());
    ASSERT_EQ(run.status, 0) << run.output;
  }
  // Takes the text of the script, not its name: script.txt is written anew on each call. The
  // result goes to saved, so a caller that gives another name there keeps its starting scene for
  // the next edit.
  void Edit(const std::string& scene, const std::string& script, const std::string& saved,
            const std::string& object = "Src") {
    Write(folder_.file("script.txt"), script);
    const ProgramRun run = Thunderquill({"edit", scene, "--object", object, "--script",
                                         "script.txt", "--workdir", "work", "--save", saved},
                                        folder_.path());
    ASSERT_EQ(run.status, 0) << run.output;
  }

  TempFolder folder_;
};

TEST_F(EditCommand, ASceneSavedAndReopenedRendersTheSameInEveryStrikeMode) {
  for (int mode = 0; mode <= 2; ++mode) {
    SCOPED_TRACE("StrikeMode " + std::to_string(mode));
    Write(folder_.file("s.scene"), SceneWithMode(mode));
    // Rendered once per mode, before any edit, as the reference for the three scripts below.
    Render("s.scene", "before");
    // An empty script, or Cancel, keeps the targets as the scene gave them; the save must
    // keep their order.
    for (const char* script : {"", "# nothing to do\n", "dialog \"Assign Targets\"\nclose\n"}) {
      SCOPED_TRACE(script);
      Edit("s.scene", script, "cancelled.scene");
      Render("cancelled.scene", "cancelled");
      EXPECT_EQ(Files(folder_.file("cancelled")), Files(folder_.file("before")));
      // Files() compares whole folders, so a picture left by one script's render could hide that
      // the next render failed to write it.
      fs::remove_all(folder_.file("cancelled"));
    }

    // OK hands the instance the Targets rows in their sorted order; once saved in that
    // order, reopening and confirming again changes nothing.
    Edit("s.scene", "press OK\n", "once.scene");
    Render("once.scene", "once");
    // The first OK may reorder the targets, as C A E B D is not sorted, so its render is not
    // compared with "before". What must hold is that a second OK finds nothing left to change.
    Edit("once.scene", "press OK\n", "twice.scene");
    Render("twice.scene", "twice");
    // Comparing the scene's bytes is stricter than comparing pictures: it also catches a changed
    // line that happens to draw the same.
    EXPECT_EQ(Read(folder_.file("twice.scene")), Read(folder_.file("once.scene")));
    EXPECT_EQ(Files(folder_.file("twice")), Files(folder_.file("once")));
    // The next mode uses these names again. "cancelled" is already gone by now, which is fine:
    // remove_all on a missing path removes nothing and reports no error.
    for (const char* out : {"before", "cancelled", "once", "twice"})
      fs::remove_all(folder_.file(out));
  }
}

// The text before an object's plug-in block and the text after it.
std::pair<std::string, std::string> AroundBlock(const std::string& text,
                                                const std::string& object) {
  // The line end is part of the search, so that "Object Src" does not match an object whose longer
  // name merely starts with Src.
  const std::size_t at = text.find("Object " + object + "\n");
  // The search does not stop at the next Object line, so the object asked for must carry a plug-in
  // itself, or the block of a later one is taken. If at is npos, this find and the one for the end
  // give npos too, which is why one check after all three is enough.
  const std::size_t begin = text.find("  Plugin ", at);
  const std::string end = "  EndPlugin\n";
  const std::size_t after = text.find(end, begin);
  if (at == std::string::npos || begin == std::string::npos || after == std::string::npos)
    return {};
  // With "Object Rod\n  Plugin X\n  EndPlugin\nObject B\n" and Rod this gives "Object Rod\n" and
  // "Object B\n". The first part holds at least the Object line, so an empty first part means that
  // no block was found.
  return {text.substr(0, begin), text.substr(after + end.size())};
}

TEST_F(EditCommand, EachObjectOfTheExampleEditedAndSavedRendersTheSameAndKeepsTheRestOfTheFile) {
  const std::string example = Read(TQ_SOURCE_DIR "/examples/storm.scene");
  Write(folder_.file("storm.scene"), example);
  // The example names its surface files from the top of the source tree.
  fs::create_directories(folder_.file("work/examples/surfaces"));
  // The render runs with --workdir work, so a surface the scene calls examples/surfaces/blue.srf
  // has to stand at that path under work.
  for (const char* surface : {"blue.srf", "violet.srf"})
    fs::copy_file(TQ_SOURCE_DIR "/examples/surfaces/" + std::string(surface),
                  folder_.file("work/examples/surfaces/") + surface);
  Render("storm.scene", "before");
  for (const char* object : {"Storm Cloud", "Seeker", "Wildcard"}) {
    SCOPED_TRACE(object);
    // Each pass starts from the unedited storm.scene, so a difference found under one object's
    // trace comes from the edit of that object alone.
    Edit("storm.scene", "", "edited.scene", object);
    const std::string edited = Read(folder_.file("edited.scene"));
    const auto around = AroundBlock(example, object);
    // Without this check an object missing from both texts would give two empty pairs, and the
    // comparison below would pass having compared nothing.
    ASSERT_FALSE(around.first.empty());
    // The block itself may be written differently by the save, so it is left out here and judged
    // by its pictures below.
    EXPECT_EQ(AroundBlock(edited, object), around);
    Render("edited.scene", "after");
    EXPECT_EQ(Files(folder_.file("after")), Files(folder_.file("before")));
    fs::remove_all(folder_.file("after"));
  }
}

// Splits at line feeds without adding an empty line at the end: "a\nb\n" gives "a" and "b", while
// "a\n\nb" keeps the empty line in the middle. Empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    // find gives npos for a last line without a line end; min turns that into the end of the text,
    // and at then passes the size and ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The example's notes are one short line each (the explanation once, with --verbose), and a
// fault of the script is the last line, after the notes.
TEST_F(EditCommand, NotesOnTheExampleAreShortAndTheErrorComesLast) {
  Write(folder_.file("storm.scene"), Read(TQ_SOURCE_DIR "/examples/storm.scene"));
  // No button has this misspelt name, so the script fails at its first line, which is the 1 in the
  // message expected below.
  Write(folder_.file("bad.txt"), "press \"Set Paramters\"\n");
  const std::vector<std::string> render = {"render",    "storm.scene", "--frames", "1",
                                           "--workdir", "work",        "--out",    "r"};
  const std::vector<std::string> edit = {"edit",     "storm.scene", "--object", "Rod",
                                         "--attach", "--script",    "bad.txt",  "--workdir",
                                         "work",     "--save",      "o.scene"};
  for (const auto& args : {render, edit}) {
    for (const bool verbose : {false, true}) {
      std::vector<std::string> run = args;
      if (verbose) run.push_back("--verbose");
      // Called directly rather than through Thunderquill() because of the last argument: this test
      // reads r.errors, the errors apart from the normal output, so that the last line can be told
      // for certain.
      const ProgramRun r = RunProgram(TQ_THUNDERQUILL, run, folder_.path(), false);
      const std::vector<std::string> lines = LinesOf(r.errors);
      std::size_t notes = 0, explained = 0;
      for (const std::string& line : lines) {
        if (line.find(": note: ") != std::string::npos) {
          ++notes;
          EXPECT_LE(line.size(), 120u) << line;
        }
        // The comparison adds 1 for a line that holds the phrase and 0 for any other, whether or
        // not the line is a note.
        explained += line.find("the strike before it, of any target") != std::string::npos;
      }
      EXPECT_EQ(notes, 3u) << r.errors;
      EXPECT_EQ(explained, verbose ? 1u : 0u) << r.errors;
      // Compares the words of the command, as the list in the loop holds copies of render and
      // edit.
      if (args == edit) {
        EXPECT_EQ(r.status, 2);
        // Must be an ASSERT: back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(lines.empty());
        // rfind with position 0 can match only at the start of the line, so this asks whether the
        // last line begins with the message.
        EXPECT_EQ(lines.back().rfind("thunderquill edit: bad.txt:1: ", 0), 0u) << r.errors;
      }
    }
  }
}

// Cloud carries the handler and Rod does not, so one scene serves for attaching, detaching and the
// refusals of both. The tests compare it byte for byte, and its two comment lines would show a
// save that drops text it does not use.
const char kPlain[] =
    "ThunderquillScene 1\nLastFrame 3\n# comment\nObject Cloud\n  Key 1 0 5 0\n"
    "  Plugin ObjReplacementHandler Thunderquill\nVersion 1\nEnd\n  EndPlugin\n"
    "Object Rod\n  Key 1 2 0 0\n# after the rod\n";

TEST_F(EditCommand, NamesWhatTheModuleIgnoresInTheBlocksAndGoesOn) {
  Write(folder_.file("s.scene"),
        "ThunderquillScene 1\nObject Src\n  Plugin ObjReplacementHandler Thunderquill\n"
        "  Target @B\n    Branchs 4\n    Surface gone.srf\n  EndPlugin\nObject B\n");
  Write(folder_.file("script.txt"), "");
  const ProgramRun run = Thunderquill({"edit", "s.scene", "--object", "Src", "--script",
                                       "script.txt", "--workdir", "work", "--save", "out.scene"},
                                      folder_.path());
  // The warnings do not make the edit fail: it exits with 0, and the saved scene must be there.
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("s.scene:5: warning: unknown key 'Branchs': the module ignores the "
                            "line (did you mean 'Branches'?)"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("s.scene:6: warning: surface file 'gone.srf' cannot be read"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::exists(folder_.file("out.scene")));
}

TEST_F(EditCommand, RefusalsExitWithTwoAndLeaveTheSceneAsItWas) {
  // args are the words that follow "edit s.scene"; says is a piece of the message that must be
  // printed, and also labels a failure.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--object", "Cloud", "--script", "ok.txt"}, "--save OUT, or --in-place to overwrite"},
      {{"--object", "Cloud", "--script", "ok.txt", "--in-place", "--save", "o.scene"},
       "--save and --in-place cannot both be given"},
      {{"--object", "Rod", "--script", "ok.txt", "--in-place"},
       "the object 'Rod' does not carry the Thunderquill handler (--attach gives it one)"},
      {{"--object", "Cloud", "--attach", "--script", "ok.txt", "--in-place"},
       "the object 'Cloud' already carries the Thunderquill handler (leave out --attach)"},
      {{"--object", "Nobody", "--attach", "--script", "ok.txt", "--in-place"},
       "no object named 'Nobody'"},
      {{"--object", "Cloud", "--detach", "--script", "ok.txt", "--in-place"},
       "--detach runs no script"},
      {{"--object", "Cloud", "--detach", "--attach", "--in-place"},
       "--attach and --detach cannot both be given"},
      {{"--object", "Rod", "--detach", "--in-place"},
       "s.scene: the object 'Rod' does not carry the Thunderquill handler\n"},
  };
  Write(folder_.file("ok.txt"), "press OK\n");
  for (const auto& c : cases) {
    // Written again for each case, so that one refusal that wrongly changed the scene does not
    // make the later cases fail as well.
    Write(folder_.file("s.scene"), kPlain);
    std::vector<std::string> args = {"edit", "s.scene"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = Thunderquill(args, folder_.path());
    EXPECT_EQ(run.status, 2) << c.says << ": " << run.output;
    // Windows ends the program's lines with CR LF.
    std::string said = run.output;
    // The last case needs this: its text ends with a line feed, which shows that the message stops
    // there and, unlike the --script case for Rod, gives no hint about --attach. A CR before the
    // LF would break that match.
    said.erase(std::remove(said.begin(), said.end(), '\r'), said.end());
    EXPECT_NE(said.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(Read(folder_.file("s.scene")), kPlain);
    EXPECT_FALSE(fs::exists(folder_.file("o.scene")));
  }
}

TEST_F(EditCommand, ASaveThatFailsKeepsTheOldFileAndSaysWhere) {
  Write(folder_.file("s.scene"), kPlain);
  Write(folder_.file("ok.txt"), "press OK\n");
  // A folder under the name to save to makes the write fail, since a file cannot take its place.
  fs::create_directory(folder_.file("taken.scene"));
  const ProgramRun run = Thunderquill(
      {"edit", "s.scene", "--object", "Cloud", "--script", "ok.txt", "--save", "taken.scene"},
      folder_.path());
  // A failed write exits with 1, unlike the faults in the options above, which exit with 2.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("taken.scene: cannot write the scene file"), std::string::npos)
      << run.output;
  EXPECT_TRUE(fs::is_directory(folder_.file("taken.scene")));
  EXPECT_EQ(Read(folder_.file("s.scene")), kPlain);
}

TEST_F(EditCommand, AttachGivesAnObjectThePlugInAndDetachTakesItAway) {
  Write(folder_.file("s.scene"), kPlain);
  Write(folder_.file("rod.txt"),
        "dialog \"Assign Targets\"\nclick \"Items in Scene\" Cloud\npress \"> Add >\"\n"
        "type \"Source Name\" rod.lwo\npress OK\n");
  ProgramRun run = Thunderquill({"edit", "s.scene", "--object", "Rod", "--attach", "--script",
                                 "rod.txt", "--workdir", "work", "--in-place"},
                                folder_.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string attached = Read(folder_.file("s.scene"));
  // The block follows the rod's key; everything before it and the comment after it stay.
  const std::string before = "Object Rod\n  Key 1 2 0 0\n";
  // The offset just past the rod's key line, the same in kPlain and in the saved scene as long as
  // nothing before it changed, which the next check makes sure of.
  const std::size_t at = std::string(kPlain).find(before) + before.size();
  EXPECT_EQ(attached.substr(0, at), std::string(kPlain).substr(0, at));
  // Compares everything up to the end of the file, so nothing may be added after the comment. The
  // script sets just the target and the name; the other lines show the values a new block and a
  // new target start with.
  EXPECT_EQ(attached.substr(at),
            "  Plugin ObjReplacementHandler Thunderquill\nVersion 1\nStrikeMode 0\n"
            "Name rod.lwo\n  Target @Cloud\n    SegLen 1.000000\n    Twist 0.300000\n"
            "    Branches 0\n    BoltSeed 1\n    BranchSeed 1\n    Flags 0\n"
            "    StrikeRadius 0.000000\n    StrikeProbability 1.000000\n    Surface \n"
            "End\n  EndPlugin\n# after the rod\n");
  run = Thunderquill({"render", "s.scene", "--workdir", "work", "--out", "out"}, folder_.path());
  ASSERT_EQ(run.status, 0) << run.output;
  // The scene ends at frame 3, so 3 frames of 2 objects make 6 files. The block of Cloud has no
  // Target, so the 3 bolts are those of Rod, one in each frame.
  EXPECT_NE(run.output.find("rendered 3 frames of 2 objects to out: 6 files, 3 bolts"),
            std::string::npos)
      << run.output;

  run = Thunderquill({"edit", "s.scene", "--object", "Rod", "--detach", "--in-place"},
                     folder_.path());
  ASSERT_EQ(run.status, 0) << run.output;
  // Attaching and detaching together must give back the first scene byte for byte, comments
  // included.
  EXPECT_EQ(Read(folder_.file("s.scene")), kPlain);
}

// Edits of one scene at the same time, each of its own object and in its own working folder:
// each either saves its whole edit, kept in the file whatever the others do, or says that it
// saved nothing.
TEST_F(EditCommand, EditsAtTheSameTimeEachSaveWholeOrSaveNothing) {
  constexpr int kEdits = 8;
  std::string scene = "ThunderquillScene 1\nObject Ball\n";
  for (int k = 0; k < kEdits; ++k) {
    scene += "Object Src" + std::to_string(k) +
             "\n  Plugin ObjReplacementHandler Thunderquill\nName start.lwo\n  Target @Ball\n"
             "  EndPlugin\n";
    // With a working folder and a script for each run, the runs have just s.scene and the folder
    // it stands in to contend for.
    fs::create_directory(folder_.file("work" + std::to_string(k)));
    Write(folder_.file("name" + std::to_string(k) + ".txt"),
          "dialog \"Assign Targets\"\ntype \"Source Name\" src" + std::to_string(k) +
              ".lwo\npress OK\n");
  }
  Write(folder_.file("s.scene"), scene);
  // Sized before the threads start: each thread writes its own element and the vector never grows
  // meanwhile, so no lock is needed.
  std::vector<ProgramRun> runs(kEdits);
  std::vector<std::thread> threads;
  for (int k = 0; k < kEdits; ++k)
    threads.emplace_back([this, k, &runs] {
      // k is captured by value because the loop goes on counting while the threads run; runs is
      // captured by reference and outlives them, as they are joined below.
      const std::string n = std::to_string(k);
      runs[std::size_t(k)] =
          Thunderquill({"edit", "s.scene", "--object", "Src" + n, "--script", "name" + n + ".txt",
                        "--workdir", "work" + n, "--in-place"},
                       folder_.path());
    });
  for (std::thread& t : threads) t.join();
  const std::string saved = Read(folder_.file("s.scene"));
  int savedEdits = 0;
  for (int k = 0; k < kEdits; ++k) {
    const ProgramRun& run = runs[std::size_t(k)];
    // The scene as first written has Name start.lwo right after the Plugin line. The Version and
    // StrikeMode lines and the new name come from a save, so this text is found only if the edit
    // of this object is in the file.
    const std::string block = "Object Src" + std::to_string(k) +
                              "\n  Plugin ObjReplacementHandler Thunderquill\nVersion 1\n"
                              "StrikeMode 0\nName src" +
                              std::to_string(k) + ".lwo\n";
    const bool kept = saved.find(block) != std::string::npos;
    if (run.status == 0) {
      ++savedEdits;
      EXPECT_NE(run.output.find("saved s.scene"), std::string::npos) << run.output;
      EXPECT_TRUE(kept) << "edit " << k << " said it saved, but the scene lost it:\n" << saved;
    } else {
      // Windows also refuses to replace a scene another program has open.
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_TRUE(run.output.find("nothing saved") != std::string::npos ||
                  run.output.find("the file that stood there is kept") != std::string::npos)
          << run.output;
      // A run that says it saved nothing must not have left its edit in the scene either.
      EXPECT_FALSE(kept) << k;
    }
  }
  // Without this, eight runs that all gave up would pass the loop above.
  EXPECT_GE(savedEdits, 1);
  // The runs are over, so none may leave its lock file behind.
  EXPECT_FALSE(fs::exists(folder_.file(".thunderquill.lock")));
}

// A Name the dialogs set that render would refuse is named with the saved scene.
TEST_F(EditCommand, ANameTheDialogsSetThatRenderRefusesIsNamed) {
  Write(folder_.file("s.scene"), kPlain);
  Write(folder_.file("out.txt"),
        "dialog \"Assign Targets\"\ntype \"Source Name\" ../out.lwo\npress OK\n");
  const ProgramRun run = Thunderquill(
      {"edit", "s.scene", "--object", "Cloud", "--script", "out.txt", "--save", "o.scene"},
      folder_.path());
  // The name is warned about, not refused: the edit exits with 0 and saves.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("o.scene: warning: Name '../out.lwo' leaves the working folder: "
                            "render refuses the scene"),
            std::string::npos)
      << run.output;
}

#ifndef _WIN32
// An edit in place of a linked scene writes the file the link leads to, and the link stays.
TEST_F(EditCommand, InPlaceThroughALinkKeepsTheLink) {
  Write(folder_.file("real.scene"), kPlain);
  // A relative link is followed from the folder it stands in, not from where the test runs, so the
  // bare name is right here.
  fs::create_symlink("real.scene", folder_.file("link.scene"));
  Write(folder_.file("ok.txt"),
        "dialog \"Assign Targets\"\ntype \"Source Name\" b.lwo\npress OK\n");
  const ProgramRun run =
      Thunderquill({"edit", "link.scene", "--object", "Cloud", "--script", "ok.txt", "--in-place"},
                   folder_.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("saved link.scene (through the link to real.scene)\n"),
            std::string::npos)
      << run.output;
  // Putting a new file in place of the link would save the edit too, but leave link.scene a plain
  // file and real.scene as it was; these two checks together rule that out.
  EXPECT_TRUE(fs::is_symlink(folder_.file("link.scene")));
  EXPECT_NE(Read(folder_.file("real.scene")).find("Name b.lwo\n"), std::string::npos);
}
#endif

}  // namespace
}  // namespace tqtest
