// "thunderquill render" as a user runs it: the files it writes and where, its summary, and
// the refusals that must leave everything untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <thread>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "file_io.h"
#include "folder_claim.h"
#include "folder_lock.h"
#include "iff_bytes.h"
#include "lwob_file.h"
#include "run_program.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif
#ifndef TQ_SOURCE_DIR
#error "TQ_SOURCE_DIR must name the top of the source tree"
#endif

namespace tqtest {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

// args are split at spaces; none of them holds one.
CommandRun Render(const std::string& args, const std::string& folder) {
  std::vector<std::string> words = {"render"};
  std::size_t start = 0;
  while (start < args.size()) {
    const std::size_t end = std::min(args.find(' ', start), args.size());
    if (end > start) words.push_back(args.substr(start, end - start));
    start = end + 1;
  }
  const ProgramRun ran = RunProgram(TQ_THUNDERQUILL, words, folder);
  return {ran.status, ran.output};
}

void Write(const std::string& path, const std::string& text) {
  ASSERT_TRUE(tq::ReplaceFile(path, text, tq::FileMode::Text)) << path;
}

const char kScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 6\nFrameStep 2\n"
    "Object Storm/Cloud 1\n  Plugin ObjReplacementHandler Thunderquill\nName a.lwo\n"
    "  Target @Ball\n    BoltSeed 3\n  EndPlugin\n"
    "Object Storm_Cloud_1\n  Plugin ObjReplacementHandler Thunderquill\nName b.lwo\n"
    "StrikeMode 7\n  Target @Ball\n  EndPlugin\n"
    "Object Ball\n  Key 0 0 4 0\n";

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RenderCommand, WritesEveryFrameOfEveryCarrierUnderSafeDistinctNames) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  fs::create_directory(folder.file("work"));
  const CommandRun run = Render("s.scene --workdir work --out out/frames", folder.path());
  EXPECT_EQ(run.status, 0) << run.output;
  // Frames 1, 3 and 5 of the first object; the second names no file (its strike mode builds
  // nothing), which is noted.
  EXPECT_EQ(Listing(folder.file("out/frames")),
            (std::vector<std::string>{"Storm_Cloud_1.0001.lwo", "Storm_Cloud_1.0003.lwo",
                                      "Storm_Cloud_1.0005.lwo"}));
  EXPECT_NE(run.output.find("note: frame 1 of 'Storm_Cloud_1_10000002': the module named no "
                            "object file"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("rendered 3 frames of 2 objects to out/frames: 3 files, 3 bolts"),
            std::string::npos)
      << run.output;
  // The module ran in the working folder.
  EXPECT_TRUE(fs::exists(folder.file("work/default.tqo")));
  EXPECT_TRUE(fs::exists(folder.file("work/a.lwo")));
  EXPECT_FALSE(fs::exists(folder.file("default.tqo")));
  // The copies are the files the module wrote for those frames.
  std::string bytes;
  ASSERT_TRUE(
      tq::ReadWholeFile(folder.file("out/frames/Storm_Cloud_1.0005.lwo"), bytes, 64u << 20));
  std::string last;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("work/a.lwo"), last, 64u << 20));
  EXPECT_EQ(bytes, last);
}

TEST(RenderCommand, FramesOptionPicksTheRangeAndSavesTheScene) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  const CommandRun run = Render("s.scene --frames=-3--2 --save-scene saved.scene", folder.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Listing(folder.file("render")),
            (std::vector<std::string>{"Storm_Cloud_1.-003.lwo"}));  // step 2 from -3
  std::string saved;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("saved.scene"), saved, 64u << 20));
  std::erase(saved, '\r');  // written in the platform's line convention
  EXPECT_NE(saved.find("  Target @Ball\n    SegLen 1.000000\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("StrikeMode 7\n"), std::string::npos) << saved;
}

TEST(RenderCommand, RefusalsExitWithTwoAndWriteNothing) {
  const struct {
    std::string scene;  // written as s.scene when not empty
    std::string args;
    std::string says;
  } cases[] = {
      {"ThunderquillScene 1\nObject A\n  Key 1 2\n", "s.scene", "s.scene:3: Key needs"},
      {"ThunderquillScene 1\nObject A\nPlugin ObjReplacementHandler Thunderquill\n"
       "  Target @Nobody\nEndPlugin\n",
       "s.scene", "s.scene:4: Target @Nobody: no item of the scene has that name"},
      {kScene, "s.scene --frames 5-3", "--frames needs A-B"},
      {kScene, "s.scene --frames x", "--frames needs A-B"},
      {kScene, "s.scene --bogus", "unknown option '--bogus'"},
      {kScene, "s.scene other.scene", "unexpected argument 'other.scene'"},
      {kScene, "", "no scene file given"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (!c.scene.empty()) Write(folder.file("s.scene"), c.scene);
    const std::vector<std::string> before = Listing(folder.path());
    const CommandRun run = Render(c.args, folder.path());
    EXPECT_EQ(run.status, 2) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    EXPECT_EQ(Listing(folder.path()), before) << c.args;
  }
}

TEST(RenderCommand, WarnsOfWhatTheModuleIgnoresAndStrictWritesNothing) {
  const std::string scene =
      "ThunderquillScene 1\nFirstFrame 1\nLastFrame 2\n"
      "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
      "  Target @Ball\n    Branchs 4\n    Surface gone.srf\n  EndPlugin\nObject Ball\n"
      "  Key 0 0 4 0\n";
  const std::string scenePart =
      "s.scene:7: warning: unknown key 'Branchs': the module ignores "
      "the line (did you mean 'Branches'?)";
  const std::string loadedPart =
      "s.scene:8: warning: surface file 'gone.srf' (looked for at work/gone.srf) cannot be read";
  const struct {
    std::string block;  // replaces "    Branchs 4"
    std::string args;
    int status;
    bool written;
    bool sceneWarning, surfaceWarning;
  } cases[] = {
      {"    Branchs 4", "", 0, true, true, true},
      {"    Branchs 4", " --quiet", 0, true, false, false},
      {"    Branchs 4", " --strict", 2, false, true, false},  // stops before the module runs
      {"    Branches 4", " --strict", 2, false, false, true},
      {"    Branches 4", " --strict --quiet", 2, false, false, false},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::string text = scene;
    text.replace(text.find("    Branchs 4"), 13, c.block);
    Write(folder.file("s.scene"), text);
    fs::create_directory(folder.file("work"));
    const CommandRun run = Render("s.scene --workdir work" + c.args, folder.path());
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.output;
    EXPECT_EQ(run.output.find(scenePart) != std::string::npos, c.sceneWarning)
        << c.args << ": " << run.output;
    EXPECT_EQ(run.output.find(loadedPart) != std::string::npos, c.surfaceWarning)
        << c.args << ": " << run.output;
    EXPECT_EQ(fs::exists(folder.file("render")), c.written) << c.args;
    if (!c.written) {
      EXPECT_NE(run.output.find("--strict: stopped at the warnings above; nothing written"),
                std::string::npos)
          << run.output;
      EXPECT_FALSE(fs::exists(folder.file("work/tquill.lwo"))) << c.args;
    }
  }
}

// The files of a render folder by name.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : Listing(folder)) {
    std::string bytes;
    EXPECT_TRUE(tq::ReadWholeFile(folder + "/" + name, bytes, 64u << 20)) << name;
    files[name] = bytes;
  }
  return files;
}

// Every name under top outside its folder work, with the bytes of each file.
std::map<std::string, std::string> Outside(const std::string& top) {
  std::map<std::string, std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(top)) {
    const std::string name = fs::relative(e.path(), top).generic_string();
    if (name == "work" || name.rfind("work/", 0) == 0) continue;
    std::string bytes = "(folder)";
    if (!e.is_directory()) {
      EXPECT_TRUE(tq::ReadWholeFile(e.path().string(), bytes, 1u << 20)) << name;
    }
    found[name] = bytes;
  }
  return found;
}

// A scene from someone else: its carriers' Names are where the module writes its object file
// every frame. One that leaves the working folder or names a file of the run itself is
// refused before anything is written, by render, and named by edit; the files planted next
// to and above the working folder stay as they were.
TEST(RenderCommand, ANameThatLeavesTheFolderOrNamesTheRunsFilesIsRefused) {
  const struct {
    std::string name;
    std::string args;
    std::string says;  // after "s.scene:6: Name 'NAME' "
    bool edit;         // edit names it too (it knows nothing of render's options)
  } cases[] = {
      {"../above.txt", "", "leaves the working folder", true},
      {"../next/canary.txt", "", "leaves the working folder", true},
      {"sub/../../above.txt", "", "leaves the working folder", true},
      {"../../../../../../../etc/passwd", "", "leaves the working folder", true},
      {"Wildcard.0005.lwo", " --out .", "is a frame file of this run", false},
      {"./Rod.0001.lwo", " --out ../work", "is a frame file of this run", false},
      {"out/Rod.0001.lwo", " --out out", "is a frame file of this run", false},
      {"default.tgt", "", "is the module's default.tgt", true},
      {"s.scene", "", "is a file of this run", true},
      {"r.json", " --report r.json", "is a file of this run", false},
      {"saved.scene", " --save-scene saved.scene", "is a file of this run", false},
  };
  for (const auto& c : cases) {
    TempFolder top;
    fs::create_directories(top.file("work"));
    fs::create_directories(top.file("next"));
    Write(top.file("above.txt"), "above\n");
    Write(top.file("next/canary.txt"), "next\n");
    Write(top.file("work/s.scene"),
          "ThunderquillScene 1\nFirstFrame 1\nLastFrame 6\n"
          "Object Wildcard\n  Plugin ObjReplacementHandler Thunderquill\nName " +
              c.name +
              "\n  Target @Ball\n  EndPlugin\n"
              "Object Rod\n  Plugin ObjReplacementHandler Thunderquill\nName rod.lwo\n"
              "  Target @Ball\n  EndPlugin\nObject Ball\n  Key 0 0 4 0\n");
    Write(top.file("work/ok.txt"), "press OK\n");
    const auto outside = Outside(top.path());
    const auto workBefore = Listing(top.file("work"));
    const std::string shown = c.name.substr(0, 19);
    const CommandRun run = Render("s.scene" + c.args, top.file("work"));
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find("s.scene:6: Name '" + shown + "' " + c.says), std::string::npos)
        << c.name << ": " << run.output;
    EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
    EXPECT_EQ(Listing(top.file("work")), workBefore) << c.name;

    // edit names it and goes on; it writes no object file.
    const ProgramRun edit = RunProgram(
        TQ_THUNDERQUILL,
        {"edit", "s.scene", "--object", "Rod", "--script", "ok.txt", "--save", "e.scene"},
        top.file("work"));
    EXPECT_EQ(edit.status, 0) << c.name << ": " << edit.output;
    EXPECT_EQ(edit.output.find("s.scene:6: warning: Name '" + shown + "' ") != std::string::npos,
              c.edit)
        << c.name << ": " << edit.output;
    EXPECT_EQ(Outside(top.path()), outside) << c.name;
    EXPECT_EQ(outside.size(), 3u);  // above.txt, next and next/canary.txt
  }
}

#ifndef _WIN32
// A file the scene or the working folder names that is a FIFO, a device or a folder is refused
// before the module reads it: nothing waits on it, and nothing is written.
TEST(RenderCommand, AFifoDeviceOrFolderNamedForReadingIsRefusedAndNothingWaits) {
  const struct {
    const char* surface;  // the Surface line's value
    const char* special;  // what stands at a name in the working folder
    const char* says;
  } cases[] = {
      {"fifo.srf", "fifo.srf", "s.scene:7: surface file 'fifo.srf' is a FIFO"},
      {"dir.srf", "dir.srf", "s.scene:7: surface file 'dir.srf' is a folder"},
      {"/dev/zero", "", "s.scene:7: surface file '/dev/zero' is a device"},
      {"ok.srf", "default.tgt", "default.tgt: the module's default.tgt is a FIFO"},
      {"ok.srf", "default.tqo", "default.tqo: the module's default.tqo is a FIFO"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    fs::create_directory(folder.file("work"));
    if (std::string(c.special) == "dir.srf") {
      fs::create_directory(folder.file("work/dir.srf"));
    } else if (*c.special) {
      ASSERT_EQ(mkfifo(folder.file(std::string("work/") + c.special).c_str(), 0600), 0);
    }
    Write(folder.file("none.txt"), "");
    Write(folder.file("s.scene"), std::string("ThunderquillScene 1\nFirstFrame 1\nLastFrame 2\n"
                                              "Object Cloud\n"
                                              "  Plugin ObjReplacementHandler Thunderquill\n"
                                              "  Target @Ball\n    Surface ") +
                                      c.surface + "\n  EndPlugin\nObject Ball\n");
    const auto before = Listing(folder.file("work"));
    const CommandRun run = Render("s.scene --workdir work", folder.path());
    EXPECT_EQ(run.status, 2) << c.surface << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder.file("render"))) << c.surface;
    EXPECT_EQ(Listing(folder.file("work")), before) << c.surface;
    const ProgramRun edit = RunProgram(TQ_THUNDERQUILL,
                                       {"edit", "s.scene", "--object", "Cloud", "--script",
                                        "none.txt", "--workdir", "work", "--save", "e.scene"},
                                       folder.path());
    EXPECT_EQ(edit.status, 2) << edit.output;
    EXPECT_NE(edit.output.find(c.says), std::string::npos) << edit.output;
    EXPECT_FALSE(fs::exists(folder.file("e.scene")));
  }
}

// A surface file default.tgt gives its targets is checked once the module has loaded them.
TEST(RenderCommand, AFifoSurfaceFromDefaultTgtIsRefusedBeforeTheFrames) {
  TempFolder folder;
  fs::create_directory(folder.file("work"));
  ASSERT_EQ(mkfifo(folder.file("work/fifo.srf").c_str(), 0600), 0);
  Write(folder.file("work/default.tgt"), "SegLen 0.5\nSurface fifo.srf\n");
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nFirstFrame 1\nLastFrame 2\nObject Cloud\n"
        "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\nObject Ball\n");
  const CommandRun run = Render("s.scene --workdir work", folder.path());
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("s.scene: surface file 'fifo.srf' (from default.tgt) is a FIFO"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(folder.file("render")));
}
#endif

// A scene in which a target without a surface is struck first on every frame (the module
// puts each target it loads first, so it strikes a block's targets last to first), so it
// wears the surface of the frame before, and whose seeds reset nothing (-3, and 0) or are
// multiplied by frame 0.
const char kCarryScene[] =
    "ThunderquillScene 1\nFirstFrame 0\nLastFrame 8\n"
    "Object Cloud\n  Key 0 0 10 0\n  Key 8 4 10 0\n"
    "  Plugin ObjReplacementHandler Thunderquill\nName c.lwo\n"
    "  Target @Dressed\n    Surface red.srf\n    BoltSeed 5\n"
    "  Target @Bare\n    BoltSeed -3\n    Branches 2\n  EndPlugin\n"
    "Object Second\n  Key 0 -3 9 0\n  Plugin ObjReplacementHandler Thunderquill\nName s.lwo\n"
    "  Target @Bare\n    BoltSeed 0\n    Surface green.srf\n  EndPlugin\n"
    "Object Bare\n  Key 0 -5 0 0\n  Key 8 5 0 0\nObject Dressed\n  Key 0 5 0 2\n";

TEST(RenderCommand, FramesAreASliceOfTheWholeRunUnlessCold) {
  TempFolder folder;
  // The example, with the surface files it names from the top of the source tree.
  const fs::path source(TQ_SOURCE_DIR);
  fs::create_directories(folder.file("examples"));
  fs::copy(source / "examples/surfaces", folder.file("examples/surfaces"),
           fs::copy_options::recursive);
  fs::copy_file(source / "examples/storm.scene", folder.file("storm.scene"));
  Write(folder.file("carry.scene"), kCarryScene);
  ASSERT_TRUE(tq::ReplaceFile(folder.file("red.srf"),
                              Form("SURF", Chunk("SURF", std::string("Red\0", 4))),
                              tq::FileMode::Binary));
  ASSERT_TRUE(tq::ReplaceFile(folder.file("green.srf"),
                              Form("SURF", Chunk("SURF", std::string("Green\0", 6))),
                              tq::FileMode::Binary));
  // The example gives no warning, only a note per object on the surfaces its targets carry
  // over, which its comments tell of.
  const CommandRun example = Render("storm.scene --out plain", folder.path());
  ASSERT_EQ(example.status, 0) << example.output;
  EXPECT_EQ(example.output.find("warning"), std::string::npos) << example.output;
  std::size_t notes = 0;
  for (std::size_t at = example.output.find(": note: "); at != std::string::npos;
       at = example.output.find(": note: ", at + 1))
    ++notes;
  EXPECT_EQ(notes, 3u) << example.output;

  const struct {
    const char* scene;
    std::vector<std::string> slices;
  } cases[] = {
      {"storm.scene", {"5-9", "24", "40-48"}},
      {"carry.scene", {"0", "1-3", "4-8", "8"}},
  };
  for (const auto& c : cases) {
    const std::string scene = c.scene;
    const CommandRun whole = Render(scene + " --out whole --quiet", folder.path());
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::map<std::string, std::string> all = Files(folder.file("whole"));
    for (const std::string& slice : c.slices) {
      const std::string out = "slice" + slice;
      const CommandRun run = Render(scene + " --frames " + slice + " --out " + out, folder.path());
      ASSERT_EQ(run.status, 0) << run.output;
      const std::map<std::string, std::string> part = Files(folder.file(out));
      EXPECT_FALSE(part.empty()) << scene << " " << slice;
      for (const auto& [name, bytes] : part) {
        ASSERT_TRUE(all.count(name)) << scene << " " << slice << ": " << name;
        EXPECT_TRUE(all.at(name) == bytes) << scene << " " << slice << ": " << name;
      }
    }
    fs::remove_all(folder.file("whole"));
  }
  // A fresh module at frame 4: the bare target wears no surface yet, and its shape follows
  // other draws.
  const CommandRun whole = Render("carry.scene --out whole", folder.path());
  const CommandRun cold = Render("carry.scene --frames 4-8 --cold --out cold", folder.path());
  ASSERT_EQ(cold.status, 0) << cold.output;
  EXPECT_EQ(cold.output.find("evaluating the"), std::string::npos) << cold.output;
  const CommandRun warm = Render("carry.scene --frames 4-8 --out warm", folder.path());
  EXPECT_NE(warm.output.find(
                "evaluating first, without writing, the 4 frames before 4 that can change the "
                "slice's files"),
            std::string::npos)
      << warm.output;
  const std::map<std::string, std::string> all = Files(folder.file("whole"));
  const std::map<std::string, std::string> part = Files(folder.file("cold"));
  ASSERT_TRUE(part.count("Cloud.0004.lwo"));
  EXPECT_FALSE(all.at("Cloud.0004.lwo") == part.at("Cloud.0004.lwo"));
}

// Three still targets below a still source: A struck from frame 8 on (its frames 0 to 7 are
// off), B always (and it alone has a surface file), C while it is within 15 of the source,
// up to frame 3 (positions are taken a frame ahead). The module strikes C, B, A in this order.
const char kReportScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 12\n"
    "Object Source\n  Key 0 0 10 0\n  Plugin ObjReplacementHandler Thunderquill\n"
    "  Target @A\n    Strike 0 0\n    Branches 2\n"
    "  Target @B\n    Surface red.srf\n    Branchs 2\n"
    "  Target @C\n    StrikeRadius 15\n  EndPlugin\n"
    "Object A\n  Key 0 5 0 0\nLight B\n  Key 0 -4 2 1\nCamera C\n  Key 0 0 0 3\n  Key 16 0 0 30\n";

std::set<std::string> Expected(int frame) {
  std::set<std::string> names = {"B"};
  if (frame >= 8) names.insert("A");
  if (frame <= 3) names.insert("C");
  return names;
}

// The target's position in the source's axes: the source sits at (0, 10, 0) unturned.
std::vector<float> Local(const std::string& target, int frame) {
  if (target == "A") return {5.0f, -10.0f, 0.0f};
  if (target == "B") return {-4.0f, -8.0f, 1.0f};
  return {0.0f, -10.0f, float(3.0 + 27.0 * (frame + 1) / 16.0)};
}

TEST(RenderCommand, ReportNamesWhatWasStruckAsTheObjectFilesShow) {
  TempFolder folder;
  Write(folder.file("s.scene"), kReportScene);
  ASSERT_TRUE(tq::ReplaceFile(folder.file("red.srf"),
                              Form("SURF", Chunk("SURF", std::string("Red\0", 4))),
                              tq::FileMode::Binary));
  const CommandRun run = Render("s.scene --report run.json --quiet", folder.path());
  ASSERT_EQ(run.status, 0) << run.output;
  std::string text;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("run.json"), text, 64u << 20));
  const nlohmann::json report = nlohmann::json::parse(text);
  EXPECT_EQ(report["frames"]["first"], 1);
  EXPECT_EQ(report["frames"]["last"], 12);
  ASSERT_EQ(report["records"].size(), 12u);
  std::size_t strikes = 0;
  for (const auto& record : report["records"]) {
    const int frame = record["frame"];
    EXPECT_EQ(record["object"], "Source");
    tqhost::LwobObject object;
    std::string bytes, error;
    ASSERT_TRUE(
        tq::ReadWholeFile(folder.file(record["file"]), bytes, tqhost::kMaxObjectFileBytes, error))
        << error;
    ASSERT_TRUE(tqhost::ReadLwob(bytes, object, error)) << error;
    EXPECT_EQ(record["points"], object.pointCount());
    std::set<std::string> struck;
    std::vector<std::string> order;
    for (const auto& s : record["struck"]) {
      const std::string name = s["target"];
      struck.insert(name);
      order.push_back(name);
      // The bolt ends at the target: a point of the file lies there, and the polygon that
      // ends there wears the reported surface.
      const std::vector<float> at = Local(name, frame);
      bool found = false;
      for (std::size_t p = 1; p < object.pointCount() && !found; ++p) {
        const float* q = &object.points[3 * p];
        if (std::fabs(q[0] - at[0]) > 1e-4f || std::fabs(q[1] - at[1]) > 1e-4f ||
            std::fabs(q[2] - at[2]) > 1e-4f)
          continue;
        found = true;
        for (std::size_t i = 0; i < object.polygons.size(); ++i)
          if (object.polygonPoints(i).back() == p) {
            const tqhost::LwobPolygon& polygon = object.polygons[i];
            const bool none = object.surfaceNames.empty();
            EXPECT_EQ(s["surface"].is_null(), none) << frame << " " << name;
            if (!none) {
              EXPECT_EQ(s["surface"], object.surfaceNames[std::size_t(polygon.surface) - 1]);
            }
          }
      }
      EXPECT_TRUE(found) << "frame " << frame << ": no point at " << name;
    }
    EXPECT_EQ(struck, Expected(frame)) << frame;
    EXPECT_EQ(record["bolts"], struck.size()) << frame;
    strikes += struck.size();
    // Struck in the module's order, C before B before A, every bolt red: A and C wear the
    // surface of the strike before them.
    EXPECT_EQ(order.front(), frame <= 3 ? "C" : "B") << frame;
    for (const auto& s : record["struck"]) EXPECT_EQ(s["surface"], "Red") << frame;
  }
  // The unknown key, and the note that A and C wear the surface of the strike before them.
  ASSERT_EQ(report["warnings"].size(), 2u);
  EXPECT_EQ(report["warnings"][0]["line"], 12);
  EXPECT_EQ(report["warnings"][0]["kind"], "warning");
  EXPECT_NE(report["warnings"][0]["message"].get<std::string>().find("'Branchs'"),
            std::string::npos);
  EXPECT_EQ(report["warnings"][1]["kind"], "note");

  // The CSV of the same run holds the same strikes and the warning.
  ASSERT_EQ(Render("s.scene --report run.CSV --quiet", folder.path()).status, 0);
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("run.CSV"), text, 64u << 20));
  EXPECT_EQ(text.rfind("kind,frame,object,target,surface,bolts,points,file,line,message\n", 0), 0u);
  std::size_t rows = 0;
  for (std::size_t at = text.find("\nstrike,"); at != std::string::npos;
       at = text.find("\nstrike,", at + 1))
    ++rows;
  EXPECT_EQ(rows, strikes);
  EXPECT_NE(text.find("\nstrike,1,Source,C,Red,2,"), std::string::npos) << text;
  EXPECT_NE(text.find("\nwarning,,,,,,,s.scene,12,unknown key 'Branchs'"), std::string::npos);
}

TEST(RenderCommand, ReportNamesItsFailures) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  const CommandRun badName = Render("s.scene --report run.txt", folder.path());
  EXPECT_EQ(badName.status, 2);
  EXPECT_NE(badName.output.find("--report takes a file ending in .json or .csv, not 'run.txt'"),
            std::string::npos)
      << badName.output;
  EXPECT_FALSE(fs::exists(folder.file("render")));
  // A folder where the report would go is in the way.
  fs::create_directory(folder.file("run.json"));
  const CommandRun unwritable = Render("s.scene --report run.json", folder.path());
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.output.find("cannot write the report run.json: "), std::string::npos)
      << unwritable.output;
  // Missing folders on its way are made.
  EXPECT_EQ(Render("s.scene --report new/run.json", folder.path()).status, 0);
  EXPECT_TRUE(fs::exists(folder.file("new/run.json")));
}

// --gltf is checked before the first frame: a run it refuses writes no frame file.
TEST(RenderCommand, GltfFileIsRefusedBeforeTheFirstFrame) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  fs::create_directory(folder.file("in_the_way.glb"));
  const struct {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--gltf run.obj", 2, "--gltf takes a file ending in .glb or .gltf, not 'run.obj'"},
      {"--gltf in_the_way.glb", 1, "cannot write "},
      {"--frames -2-3 --gltf run.glb", 2, "frame -2 cannot be timed in glTF"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Render(std::string("s.scene --quiet ") + c.args, folder.path());
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    EXPECT_TRUE(Listing(folder.file("render")).empty()) << c.args;
  }
  // Missing folders on its way are made; the letter case of the extension does not matter.
  ASSERT_EQ(Render("s.scene --quiet --gltf new/shot.GLB", folder.path()).status, 0);
  std::string bytes;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("new/shot.GLB"), bytes, 64u << 20));
  EXPECT_EQ(bytes.rfind("glTF", 0), 0u);
}

// Each frame's node stands where its object stands on that frame, in glTF's axes (z
// negated, so a heading of 90 degrees turns the other way about +Y), and shows on its frame.
TEST(RenderCommand, GltfNodesStandWhereTheirObjectStandsOnTheirFrame) {
  TempFolder folder;
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nFirstFrame 1\nLastFrame 5\nFramesPerSecond 25\n"
        "Object Mover\n  Key 1 0 0 0\n  Key 5 8 2 -4 90 0 0\n"
        "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
        "Object Ball\n  Key 0 0 4 0\n");
  ASSERT_EQ(Render("s.scene --quiet --gltf shot.gltf", folder.path()).status, 0);
  std::string text;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("shot.gltf"), text, 64u << 20));
  const nlohmann::json gltf = nlohmann::json::parse(text);
  std::map<std::string, nlohmann::json> nodes;
  for (const auto& node : gltf["nodes"]) nodes[node["name"]] = node;
  const struct {
    const char* name;
    double x, y, z, turn;  // translation and the rotation's y component
  } cases[] = {
      {"Ball", 0, 4, 0, 0},
      {"Mover.0001.lwo", 0, 0, 0, 0},
      {"Mover.0003.lwo", 4, 1, 2, -std::sin(std::numbers::pi / 8)},
      {"Mover.0005.lwo", 8, 2, 4, -std::sin(std::numbers::pi / 4)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(nodes.count(c.name)) << c.name;
    const nlohmann::json& n = nodes[c.name];
    const double at[3] = {c.x, c.y, c.z};
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(n["translation"][i].get<double>(), at[i], 1e-6) << c.name;
    EXPECT_NEAR(n["rotation"][1].get<double>(), c.turn, 1e-6) << c.name;
  }
  EXPECT_FALSE(nodes["Mover.0001.lwo"].contains("scale"))
      << "the first frame shows outside the animation";
  EXPECT_EQ(nodes["Mover.0003.lwo"]["scale"], nlohmann::json::array({0.0, 0.0, 0.0}));
  ASSERT_EQ(gltf["animations"].size(), 1u);
  EXPECT_EQ(gltf["animations"][0]["name"], "shot");
  EXPECT_EQ(gltf["animations"][0]["channels"].size(), 5u);
}

TEST(RenderCommand, FrameFilesShareOneWidthAndEarlierOnesAreNamedOrCleaned) {
  TempFolder folder;
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nFirstFrame 9998\nLastFrame 10001\n"
        "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n  EndPlugin\n");
  ASSERT_EQ(Render("s.scene --quiet --preview", folder.path()).status, 0);
  EXPECT_EQ(
      Listing(folder.file("render")),
      (std::vector<std::string>{"Cloud.09998.lwo", "Cloud.09999.lwo", "Cloud.10000.lwo",
                                "Cloud.10001.lwo", "index.html", "preview.09998.svg",
                                "preview.09999.svg", "preview.10000.svg", "preview.10001.svg"}));
  // Files of others stay out of it, and so do the scene's frames that other slices write:
  // only a frame the scene no longer has is stale.
  Write(folder.file("render/notes.txt"), "mine");
  Write(folder.file("render/Rain.0001.lwo"), "another scene's");
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nFirstFrame 9999\nLastFrame 10001\n"
        "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n  EndPlugin\n");

  const CommandRun slice = Render("s.scene --frames 9999-10000", folder.path());
  EXPECT_EQ(slice.status, 0) << slice.output;
  // Without --preview, the earlier pictures and page are stale too.
  EXPECT_NE(slice.output.find("render: warning: 6 files of an earlier run (these objects' frames, "
                              "its preview pictures and page) will stay beside this run's, not "
                              "rewritten: Cloud.09998.lwo, index.html, preview.09998.svg, "
                              "preview.09999.svg, preview.10000.svg and 1 more (--clean removes "
                              "them first)"),
            std::string::npos)
      << slice.output;
  EXPECT_EQ(Listing(folder.file("render")).size(), 11u);

  const CommandRun strict = Render("s.scene --frames 9999-10000 --strict", folder.path());
  EXPECT_EQ(strict.status, 2) << strict.output;

  const CommandRun clean = Render("s.scene --frames 9999-10000 --preview --clean", folder.path());
  EXPECT_EQ(clean.status, 0) << clean.output;
  EXPECT_EQ(clean.output.find("warning"), std::string::npos) << clean.output;
  EXPECT_NE(clean.output.find("--clean removed 2 files of an earlier run from render"),
            std::string::npos)
      << clean.output;
  EXPECT_EQ(
      Listing(folder.file("render")),
      (std::vector<std::string>{"Cloud.09999.lwo", "Cloud.10000.lwo", "Cloud.10001.lwo",
                                "Rain.0001.lwo", "index.html", "notes.txt", "preview.09999.svg",
                                "preview.10000.svg", "preview.10001.svg"}));
}

// The pictures and page of an earlier --preview are the run's outputs too: a render that
// would leave them beside its own frames names them, and --clean removes them.
TEST(RenderCommand, AnEarlierPreviewIsNamedAndCleanedLikeFrameFiles) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  ASSERT_EQ(Render("s.scene --out out --preview", folder.path()).status, 0);
  // A slice of the same options leaves the other slices' frames and pictures alone.
  const CommandRun slice = Render("s.scene --out out --preview --frames 3-5", folder.path());
  EXPECT_EQ(slice.status, 0) << slice.output;
  EXPECT_EQ(slice.output.find("earlier run"), std::string::npos) << slice.output;
  const CommandRun plain = Render("s.scene --out out", folder.path());
  EXPECT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find("warning: 4 files of an earlier run"), std::string::npos)
      << plain.output;
  EXPECT_NE(plain.output.find("index.html, preview.0001.svg, preview.0003.svg, preview.0005.svg"),
            std::string::npos)
      << plain.output;
  const CommandRun clean = Render("s.scene --out out --clean", folder.path());
  EXPECT_EQ(clean.status, 0) << clean.output;
  EXPECT_NE(clean.output.find("--clean removed 4 files"), std::string::npos) << clean.output;
  for (const std::string& name : Listing(folder.file("out")))
    EXPECT_EQ(name.substr(name.size() - 4), ".lwo") << name;
}

TEST(RenderCommand, SummaryCountsInTheRightNumber) {
  TempFolder folder;
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nObject S\n  Plugin ObjReplacementHandler Thunderquill\n"
        "  Target @B\n  EndPlugin\nObject B\n  Key 0 1 0 0\n");
  const CommandRun run = Render("s.scene --frames 1", folder.path());
  EXPECT_NE(run.output.find("rendered 1 frame of 1 object to render: 1 file, 1 bolt, "),
            std::string::npos)
      << run.output;
}

// Once a frame's object file is full, the module skips building bolts that could not be
// written where a later strike resets both random sources. The scene mixes targets whose
// seeds (times the frame) reset them with ones that draw on from before (the first and the
// last struck among them), over four frames of files filled to about 62000 points: every file
// is the one made when every bolt was built.
TEST(RenderCommand, FullFramesAreTheSameWhetherOrNotUnwritableBoltsAreBuilt) {
  auto fnv1a = [](const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : bytes) h = (h ^ std::uint8_t(c)) * 0x100000001b3u;
    return h;
  };
  const struct {
    const char* name;
    std::size_t size;
    std::uint64_t hash;
  } expected[] = {
      {"Source.0001.lwo", 1247020, 0x7f793c44e8c32290u},
      {"Source.0002.lwo", 1236864, 0x09a1db4144735fbau},
      {"Source.0003.lwo", 1270060, 0x7b55dbcd1da5c30cu},
      {"Source.0004.lwo", 1293184, 0x8212677a0ae1db02u},
  };
  TempFolder folder;
  fs::copy_file(fs::path(TQ_SOURCE_DIR) / "tests/hostsim/commands/full_frames.scene",
                folder.file("full.scene"));
  const CommandRun run = Render("full.scene --out out", folder.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("4 files, 14 bolts, 252390 points"), std::string::npos) << run.output;
  for (const auto& e : expected) {
    std::string bytes;
    ASSERT_TRUE(tq::ReadWholeFile(folder.file(std::string("out/") + e.name), bytes, 1u << 24))
        << e.name;
    EXPECT_EQ(bytes.size(), e.size) << e.name;
    EXPECT_EQ(fnv1a(bytes), e.hash) << e.name;
  }
}

TEST(RenderCommand, FilesThatCannotBeReadOrWrittenExitWithOne) {
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"s.scene --out taken", "cannot make the folder"},
      {"s.scene --save-scene taken/saved.scene", "taken: "},
      {"missing.scene", "cannot read the scene file missing.scene: No such file or directory"},
      {"s.scene --workdir taken", "cannot make the folder taken"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Write(folder.file("s.scene"), kScene);
    Write(folder.file("taken"), "a file, not a folder");
    const CommandRun run = Render(c.args, folder.path());
    EXPECT_EQ(run.status, 1) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

// Every path the run writes after its frames is checked before the first one: a folder
// where a file goes, a file where a folder goes, so the render fails at once, writing no frame.
TEST(RenderCommand, AnOutputThatCannotBeWrittenFailsBeforeTheFirstFrame) {
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"s.scene --out out --save-scene dir", "cannot write the scene file dir: Is a directory"},
      {"s.scene --out out --report dir.json", "cannot write the report dir.json: Is a directory"},
      {"s.scene --out out --report taken/r.csv", "cannot make the folder"},
      {"s.scene --out out --save-scene taken/s.scene", "cannot make the folder"},
      {"s.scene --out out --preview", "cannot write out/index.html: Is a directory"},
      {"s.scene --out out --preview --frames 3-5", "cannot write out/index.html: Is a directory"},
      {"s.scene --out taken/out", "cannot make the folder"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Write(folder.file("s.scene"), kScene);
    Write(folder.file("taken"), "a file, not a folder");
    fs::create_directories(folder.file("dir"));
    fs::create_directories(folder.file("dir.json"));
    fs::create_directories(folder.file("out/index.html"));
    const CommandRun run = Render(c.args, folder.path());
    EXPECT_EQ(run.status, 1) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    EXPECT_EQ(Listing(folder.file("out")), std::vector<std::string>{"index.html"}) << c.args;
  }
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  fs::create_directories(folder.file("out/preview.0005.svg"));
  const CommandRun run = Render("s.scene --out out --preview", folder.path());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write out/preview.0005.svg: Is a directory"), std::string::npos)
      << run.output;
}

TEST(RenderCommand, HelpDescribesTheCommand) {
  TempFolder folder;
  const CommandRun run = Render("--help", folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.rfind("usage: thunderquill render SCENE [--frames A-B]", 0), 0u)
      << run.output;
  for (const char* words :
       {"--strict", "--quiet", "--cold", "--clean", "--report FILE", "--gltf FILE",
        "FILE:LINE: warning:", "frames 0 to 2007", "those of a whole run"})
    EXPECT_NE(run.output.find(words), std::string::npos) << words;
  EXPECT_TRUE(Listing(folder.path()).empty());
}

TEST(RenderCommand, LongRangesReportProgress) {
  TempFolder folder;
  Write(folder.file("s.scene"),
        "ThunderquillScene 1\nFirstFrame 0\nLastFrame 119\n"
        "Object S\n  Plugin ObjReplacementHandler Thunderquill\n  EndPlugin\n");
  // Not a terminal, and quicker than the interval: only the last line.
  const CommandRun run = Render("s.scene", folder.path());
  EXPECT_EQ(run.status, 0) << run.output;
  // A whole line, not one rewritten in place (Windows ends it with CR LF).
  const std::size_t done = run.output.find("frame 119, 120 of 120 frames done");
  ASSERT_NE(done, std::string::npos) << run.output;
  const std::string end = run.output.substr(done + 33, 2);
  EXPECT_TRUE(end[0] == '\n' || end == "\r\n") << run.output;
  EXPECT_EQ(run.output.find("frames done"), run.output.rfind("frames done")) << run.output;
  EXPECT_EQ(Listing(folder.file("render")).size(), 120u);
  // --quiet prints nothing but errors: no progress, no notes, no summary.
  Write(folder.file("n.scene"),
        "ThunderquillScene 1\nFirstFrame 0\nLastFrame 119\n"
        "Object S\n  Plugin ObjReplacementHandler Thunderquill\n  Target @A\n  Target @B\n"
        "    Surface gone.srf\n    Branchs 2\n  EndPlugin\nObject A\nObject B\n");
  EXPECT_EQ(Render("n.scene --quiet --clean", folder.path()).output, "");
  EXPECT_EQ(Render("s.scene --quiet", folder.path()).output, "");
  const CommandRun failed = Render("s.scene --quiet --out s.scene", folder.path());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output.rfind("thunderquill render: cannot make the folder", 0), 0u)
      << failed.output;
}

// Many frames, so that two runs started together overlap.
const char kLongScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 200\n"
    "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
    "Object Ball\n  Key 0 0 4 0\n";

TEST(RenderCommand, AFolderAnotherRunHoldsIsRefusedAfterAWhile) {
  TempFolder folder;
  Write(folder.file("s.scene"), kLongScene);
  fs::create_directory(folder.file("work"));
  const tqhost::FolderLock held(folder.file("work"), std::chrono::milliseconds(0));
  ASSERT_EQ(held.state(), tqhost::FolderLock::State::Held) << held.message();
  const CommandRun run = Render("s.scene --workdir work", folder.path());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("is in use by another thunderquill run (pid " +
                            std::to_string(getpid()) + ")"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(folder.file("render")));
  EXPECT_EQ(Listing(folder.file("work")), (std::vector<std::string>{tqhost::kFolderLockName}));
}

// What stands at an output folder's lock name decides the run: a link or a foreign file stops
// it untouched, the lock of a run that ended is taken over with a note.
TEST(RenderCommand, WhatStandsAtTheLockNameIsNeverWrittenThrough) {
  struct Case {
    const char* name;
    bool link;          // else a file with these bytes
    const char* bytes;  // of the victim the link names, or of the file at the name
    int status;
    const char* said;
  };
  const Case cases[] = {
#ifndef _WIN32
      {"link", true, "PRECIOUS\n", 1, "is a symbolic link, not a thunderquill lock file"},
#endif
      {"foreign file", false, "PRECIOUS\n", 1, "does not hold a process id"},
      {"stale lock", false, "999999", 0,
       ".thunderquill.lock was left by thunderquill "
       "run pid 999999, which has ended; taken over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Write(folder.file("s.scene"), kScene);
    fs::create_directory(folder.file("o"));
    const std::string lock = folder.file("o/.thunderquill.lock");
    if (c.link) {
      Write(folder.file("victim"), c.bytes);
      fs::create_symlink("../victim", lock);
    } else {
      Write(lock, c.bytes);
    }
    const CommandRun run = Render("s.scene --out o", folder.path());
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    std::string victim;
    if (c.link) {
      EXPECT_TRUE(tq::ReadWholeFile(folder.file("victim"), victim, 1024));
      EXPECT_EQ(victim, c.bytes);
    }
    if (c.status != 0) {
      EXPECT_TRUE(fs::exists(fs::symlink_status(lock)));
      EXPECT_EQ(Listing(folder.file("o")), (std::vector<std::string>{".thunderquill.lock"}));
    } else {
      EXPECT_EQ(Listing(folder.file("o")).size(), 3u);  // the frames, the lock gone
    }
  }
}

TEST(RenderCommand, TheTemporariesOfEndedRunsAreSweptFromTheLockedFolders) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);
  fs::create_directories(folder.file("work"));
  fs::create_directories(folder.file("o"));
  // 0x7ffffff0 is no process's; the test's own process runs.
  const std::string ended = std::string(tq::kTemporaryPrefix) + "7ffffff0-00000001";
  char live[32];
  std::snprintf(live, sizeof live, "%s%08x-00000001", tq::kTemporaryPrefix, unsigned(getpid()));
  for (const char* in : {"work/", "o/", ""}) {
    Write(folder.file(in + ended), "half a scene");
    Write(folder.file(in + std::string(live)), "half a scene");
  }
  const CommandRun run = Render("s.scene --workdir work --out o", folder.path());
  EXPECT_EQ(run.status, 0) << run.output;
  // Once for each folder the run locks.
  const std::string note = "note: removed 1 temporary file that ended runs left in ";
  std::size_t notes = 0;
  for (std::size_t at = run.output.find(note); at != std::string::npos;
       at = run.output.find(note, at + 1))
    ++notes;
  EXPECT_EQ(notes, 2u) << run.output;
  EXPECT_FALSE(fs::exists(folder.file("work/" + ended)));
  EXPECT_FALSE(fs::exists(folder.file("o/" + ended)));
  EXPECT_TRUE(fs::exists(folder.file(ended)));  // not a folder the run locks
  for (const char* in : {"work/", "o/", ""})
    EXPECT_TRUE(fs::exists(folder.file(in + std::string(live))));
}

// Slices rendered at once share one output folder when their frames do not overlap, as a
// farm collects them; one whose frames another run is writing is refused with that run's
// frames and pid, and writes nothing.
TEST(RenderCommand, SlicesShareAnOutputFolderAndOverlappingOnesAreRefused) {
  TempFolder folder;
  Write(folder.file("s.scene"), kLongScene);
  ASSERT_EQ(Render("s.scene --out whole --quiet", folder.path()).status, 0);
  fs::create_directory(folder.file("shared"));
  {
    // Another run writing frames 51 to 100 of the scene's object.
    const tqhost::FolderClaim other(
        folder.file("shared"), "writing frames 51-100", "frames 51 100 1\nstem cloud\n",
        [](const tqhost::LiveClaim&) { return std::string(); }, std::chrono::milliseconds(0));
    ASSERT_EQ(other.state(), tqhost::FolderClaim::State::Held) << other.message();
    const CommandRun overlap =
        Render("s.scene --frames 90-120 --out shared --workdir w0", folder.path());
    EXPECT_EQ(overlap.status, 1) << overlap.output;
    EXPECT_NE(overlap.output.find("cannot write frames 90-120 into shared: thunderquill run pid " +
                                  std::to_string(getpid()) +
                                  " (writing frames 51-100) writes frame 90 of Cloud there too"),
              std::string::npos)
        << overlap.output;
    EXPECT_EQ(Listing(folder.file("shared")).size(), 1u);  // the other run's claim alone
    const CommandRun apart =
        Render("s.scene --frames 101-200 --out shared --workdir w0 --quiet", folder.path());
    EXPECT_EQ(apart.status, 0) << apart.output;
  }
  // Four slices at once, each with a working folder of its own.
  std::vector<CommandRun> runs(4);
  std::vector<std::thread> slices;
  for (int i = 0; i < 4; ++i)
    slices.emplace_back([&, i] {
      const std::string frames = std::to_string(1 + 50 * i) + "-" + std::to_string(50 * (i + 1));
      runs[i] =
          Render("s.scene --frames " + frames + " --out shared --workdir w" + std::to_string(i + 1),
                 folder.path());
    });
  for (std::thread& slice : slices) slice.join();
  for (const CommandRun& run : runs) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  }
  const std::vector<std::string> names = Listing(folder.file("whole"));
  ASSERT_EQ(names.size(), 200u);
  EXPECT_EQ(Listing(folder.file("shared")), names);
  for (const std::string& name : names) {
    std::string whole, shared;
    ASSERT_TRUE(tq::ReadWholeFile(folder.file("whole/" + name), whole, 64u << 20));
    ASSERT_TRUE(tq::ReadWholeFile(folder.file("shared/" + name), shared, 64u << 20));
    EXPECT_EQ(whole, shared) << name;
  }
}

// --clean takes away only what no run writes: a file of these objects off this scene's frames
// that another run (of another version of the scene) is writing now stays.
TEST(RenderCommand, CleanLeavesTheFilesOfRunsWritingNow) {
  TempFolder folder;
  Write(folder.file("s.scene"), kScene);  // frames 1 to 5, step 2
  fs::create_directory(folder.file("o"));
  Write(folder.file("o/Storm_Cloud_1.0070.lwo"), "being written");
  Write(folder.file("o/Storm_Cloud_1.0090.lwo"), "left");
  const tqhost::FolderClaim other(
      folder.file("o"), "writing frames 60-80", "frames 60 80 1\nstem Storm_Cloud_1\n",
      [](const tqhost::LiveClaim&) { return std::string(); }, std::chrono::milliseconds(0));
  ASSERT_EQ(other.state(), tqhost::FolderClaim::State::Held) << other.message();
  const CommandRun run = Render("s.scene --out o --clean", folder.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("--clean leaves 1 file that other runs write now: "
                            "Storm_Cloud_1.0070.lwo (pid " +
                            std::to_string(getpid()) + ")"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--clean removed 1 frame file"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(folder.file("o/Storm_Cloud_1.0070.lwo")));
  EXPECT_FALSE(fs::exists(folder.file("o/Storm_Cloud_1.0090.lwo")));
}

TEST(RenderCommand, TwoRunsOnOneFolderNeverTearEachOthersFiles) {
  TempFolder folder;
  // The second scene strikes from farther away, so every file tells whose it is.
  Write(folder.file("a.scene"), kLongScene);
  std::string far = kLongScene;
  far.replace(far.find("Key 0 0 4 0"), 11, "Key 0 0 9 0");
  Write(folder.file("b.scene"), far);
  CommandRun a, b;
  std::thread first([&] { a = Render("a.scene --out out", folder.path()); });
  std::thread second([&] { b = Render("b.scene --out out", folder.path()); });
  first.join();
  second.join();
  // Each run either did its work or, finding the folder in use for too long, did none.
  for (const CommandRun* run : {&a, &b}) {
    if (run->status != 0) {
      EXPECT_EQ(run->status, 1) << run->output;
      EXPECT_NE(run->output.find("is in use by another thunderquill run"), std::string::npos)
          << run->output;
    }
  }
  ASSERT_TRUE(a.status == 0 || b.status == 0) << a.output << b.output;
  const std::vector<std::string> frames = Listing(folder.file("out"));
  ASSERT_EQ(frames.size(), 200u);
  for (const std::string& name : frames) {
    std::string bytes, error;
    ASSERT_TRUE(tq::ReadWholeFile(folder.file("out/" + name), bytes, 64u << 20));
    tqhost::LwobObject object;
    EXPECT_TRUE(tqhost::ReadLwob(bytes, object, error)) << name << ": " << error;
  }
  EXPECT_EQ(Listing(folder.path()),
            (std::vector<std::string>{"a.scene", "b.scene", "default.tqo", "out", "tquill.lwo"}));
}

}  // namespace
}  // namespace tqtest
