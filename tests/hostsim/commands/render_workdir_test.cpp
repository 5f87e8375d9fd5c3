// "thunderquill render --workdir DIR" on a folder of its own: the files the module reads there
// copied in where DIR lacks them, never linked, never over anything, never outside DIR, and
// a file DIR holds with other bytes warned of.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_io.h"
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

ProgramRun Render(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> words = {"render"};
  words.insert(words.end(), args.begin(), args.end());
  ProgramRun run = RunProgram(TQ_THUNDERQUILL, words, folder);
  // Windows ends the program's lines with "\r\n".
  std::erase(run.output, '\r');
  return run;
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(tq::ReplaceFile(path, bytes, tq::FileMode::Binary)) << path;
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(tq::ReadWholeFile(path, bytes, 64u << 20)) << path;
  return bytes;
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = Read(e.path().string());
  return files;
}

bool Has(const std::string& output, const std::string& part) {
  return output.find(part) != std::string::npos;
}

// A folder holding a copy of the tree's examples, as a user's top folder would.
void CopyExamples(const TempFolder& folder) {
  fs::copy(fs::path(TQ_SOURCE_DIR) / "examples", folder.file("examples"),
           fs::copy_options::recursive);
}

const char kSurfaceNote[] =
    "note: copied into work/1 from .: examples/surfaces/blue.srf, examples/surfaces/violet.srf\n";

TEST(RenderWorkdir, AFreshFolderGivesTheFramesOfARunFromTheTreeTop) {
  TempFolder top, fresh;
  CopyExamples(top);
  CopyExamples(fresh);
  const ProgramRun whole = Render({"examples/storm.scene", "--out", "whole"}, top.path());
  ASSERT_EQ(whole.status, 0) << whole.output;
  // The working folder does not exist yet: it is made, then given the surface files.
  const ProgramRun run =
      Render({"examples/storm.scene", "--workdir", "work/1", "--out", "frames"}, fresh.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, kSurfaceNote)) << run.output;
  EXPECT_FALSE(Has(run.output, "warning")) << run.output;
  EXPECT_EQ(Files(fresh.file("frames")), Files(top.file("whole")));
  // Copies, each a file of its own: the module's files never write through to the shared ones.
  for (const char* name : {"examples/surfaces/blue.srf", "examples/surfaces/violet.srf"}) {
    const std::string copy = fresh.file(std::string("work/1/") + name);
    EXPECT_FALSE(fs::is_symlink(copy)) << name;
    EXPECT_EQ(fs::hard_link_count(copy), 1u) << name;
    EXPECT_EQ(Read(copy), Read(fresh.file(name))) << name;
  }
  // No temporary is left beside them.
  for (const auto& e : fs::recursive_directory_iterator(fresh.file("work/1")))
    EXPECT_EQ(e.path().filename().string().find(tq::kTemporaryPrefix), std::string::npos)
        << e.path();
  // A slice in a fresh folder of its own gives the whole run's files for its frames.
  const ProgramRun slice =
      Render({"examples/storm.scene", "--frames", "13-24", "--workdir", "work/2", "--out", "slice"},
             fresh.path());
  ASSERT_EQ(slice.status, 0) << slice.output;
  for (const auto& [name, bytes] : Files(fresh.file("slice")))
    EXPECT_EQ(bytes, Read(top.file("whole/" + name))) << name;
}

TEST(RenderWorkdir, NothingIsCopiedWhereTheFilesArePresentOrTheFolderIsTheStartFolder) {
  TempFolder top;
  CopyExamples(top);
  const std::vector<std::string> scene = {"examples/storm.scene", "--frames", "1-4"};
  const auto args = [&](std::vector<std::string> more) {
    more.insert(more.begin(), scene.begin(), scene.end());
    return more;
  };
  ASSERT_EQ(Render(args({"--workdir", "work/1", "--out", "a"}), top.path()).status, 0);
  const struct {
    std::vector<std::string> options;
    const char* why;
  } cases[] = {
      // The module wrote default.tqo back there, and the start folder has none to differ.
      {{"--workdir", "work/1", "--out", "b"}, "a second run in the same folder"},
      {{"--workdir", ".", "--out", "c"}, "the start folder named"},
      {{"--workdir", "examples/..", "--out", "d"}, "the start folder by another path"},
      {{"--out", "e"}, "no --workdir"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Render(args(c.options), top.path());
    EXPECT_EQ(run.status, 0) << c.why << ": " << run.output;
    EXPECT_FALSE(Has(run.output, "note: copied into")) << c.why << ": " << run.output;
    EXPECT_FALSE(Has(run.output, "warning")) << c.why << ": " << run.output;
  }
  // A folder that was given the same files by hand: nothing to copy, nothing differs.
  Write(top.file("default.tgt"), "Thunderquill_Target_Settings\n");
  Write(top.file("work/2/default.tgt"), "Thunderquill_Target_Settings\n");
  fs::copy(top.file("examples"), top.file("work/2/examples"), fs::copy_options::recursive);
  const ProgramRun run = Render(args({"--workdir", "work/2", "--out", "f"}), top.path());
  EXPECT_EQ(run.status, 0) << run.output;
  // default.tqo of the run without --workdir is the one left to copy.
  EXPECT_TRUE(Has(run.output, "note: copied into work/2 from .: default.tqo\n")) << run.output;
  EXPECT_FALSE(Has(run.output, "warning")) << run.output;
  // --quiet says nothing of what it copies, and still copies.
  const ProgramRun quiet =
      Render(args({"--workdir", "work/3", "--out", "g", "--quiet"}), top.path());
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
  EXPECT_TRUE(fs::exists(top.file("work/3/examples/surfaces/blue.srf")));
}

TEST(RenderWorkdir, AFileThatDiffersFromItsSourceIsWarnedOfAndKept) {
  TempFolder top;
  CopyExamples(top);
  Write(top.file("default.tqo"), "the shared defaults\n");
  Write(top.file("default.tgt"), "the shared settings\n");
  Write(top.file("work/default.tqo"), "what an earlier run wrote back\n");
  const std::string warning =
      "work/default.tqo: warning: differs from ./default.tqo: the module reads the working "
      "folder's";
  // --strict stops at it before anything is copied.
  const ProgramRun strict =
      Render({"examples/storm.scene", "--workdir", "work", "--strict"}, top.path());
  EXPECT_EQ(strict.status, 2) << strict.output;
  EXPECT_TRUE(Has(strict.output, warning)) << strict.output;
  EXPECT_TRUE(Has(strict.output, "--strict: stopped at the warnings above; nothing written"))
      << strict.output;
  EXPECT_FALSE(fs::exists(top.file("work/default.tgt")));
  EXPECT_FALSE(fs::exists(top.file("work/examples")));
  EXPECT_EQ(Read(top.file("work/default.tqo")), "what an earlier run wrote back\n");
  // Without it the run goes on with the working folder's file and copies the rest.
  const ProgramRun run = Render({"examples/storm.scene", "--workdir", "work"}, top.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, warning)) << run.output;
  EXPECT_TRUE(Has(run.output,
                  "note: copied into work from .: default.tgt, examples/surfaces/blue.srf, "
                  "examples/surfaces/violet.srf\n"))
      << run.output;
  EXPECT_EQ(Read(top.file("default.tqo")), "the shared defaults\n");
}

// The scene names its surfaces from its own folder: a run from elsewhere finds them there.
TEST(RenderWorkdir, FilesMissingFromTheStartFolderComeFromTheScenesFolder) {
  TempFolder top;
  Write(top.file("shot/s.scene"),
        "ThunderquillScene 1\nFirstFrame 1\nLastFrame 2\nObject Cloud\n"
        "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n    Surface blue.srf\n"
        "  Target @Ball\n    Surface blue.srf\n  EndPlugin\nObject Ball\n  Key 0 0 4 0\n");
  fs::copy(fs::path(TQ_SOURCE_DIR) / "examples/surfaces/blue.srf", top.file("shot/blue.srf"));
  Write(top.file("default.tgt"), "the settings of the start folder\n");
  Write(top.file("shot/default.tgt"), "the settings beside the scene\n");
  const ProgramRun run = Render({"shot/s.scene", "--workdir", "w"}, top.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "note: copied into w from .: default.tgt; from shot: blue.srf\n"))
      << run.output;
  EXPECT_FALSE(Has(run.output, "warning")) << run.output;
  EXPECT_EQ(Read(top.file("w/default.tgt")), "the settings of the start folder\n");
  EXPECT_EQ(Read(top.file("w/blue.srf")), Read(top.file("shot/blue.srf")));
}

TEST(RenderWorkdir, NamesLeavingTheFolderAreNotCopiedAndTheirWarningSaysWhereTheModuleLooks) {
  TempFolder parent;
  const std::string top = parent.file("top");
  fs::create_directory(top);
  const std::string surface = Read(std::string(TQ_SOURCE_DIR) + "/examples/surfaces/blue.srf");
  // From the start folder both names are found: a run there reads them.
  Write(parent.file("blue.srf"), surface);
  const std::string absolute = parent.file("gone.srf");
  Write(top + "/s.scene",
        "ThunderquillScene 1\nFirstFrame 1\nLastFrame 2\nObject Cloud\n"
        "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n    Surface ../blue.srf\n"
        "  Target @Ball\n    Surface " +
            absolute + "\n  EndPlugin\nObject Ball\n  Key 0 0 4 0\n");
  const ProgramRun there = Render({"s.scene"}, top);
  EXPECT_FALSE(Has(there.output, "'../blue.srf'")) << there.output;
  fs::remove(top + "/default.tqo");  // that run's, which a run elsewhere would be given
  const std::string climbing =
      "s.scene:7: warning: surface file '../blue.srf' (looked for at work/../blue.srf: a name "
      "leading out of the working folder is not copied into it) cannot be read (No such file "
      "or directory)";
  const std::string gone =
      "s.scene:9: warning: surface file '" + absolute + "' cannot be read (No such file";
  for (const bool strict : {false, true}) {
    std::vector<std::string> args = {"s.scene", "--workdir", "work", "--out", "o"};
    if (strict) args.push_back("--strict");
    const ProgramRun run = Render(args, top);
    EXPECT_EQ(run.status, strict ? 2 : 0) << run.output;
    EXPECT_TRUE(Has(run.output, climbing)) << run.output;
    EXPECT_TRUE(Has(run.output, gone)) << run.output;
    EXPECT_FALSE(Has(run.output, "note: copied into")) << run.output;
    EXPECT_FALSE(fs::exists(top + "/blue.srf"));
    EXPECT_FALSE(fs::exists(absolute));
  }
}

#ifndef _WIN32
TEST(RenderWorkdir, ALinkInTheFolderIsNeitherFollowedNorReplaced) {
  TempFolder top;
  CopyExamples(top);
  Write(top.file("default.tgt"), "the shared settings\n");
  fs::create_directory(top.file("work"));
  // A link that leads nowhere at a name, and one on the way to a surface file.
  fs::create_symlink(top.file("elsewhere.tgt"), top.file("work/default.tgt"));
  fs::create_symlink(top.file("outside"), top.file("work/examples"));
  const ProgramRun run = Render({"examples/storm.scene", "--workdir", "work"}, top.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Has(run.output,
                  "work/examples/surfaces/blue.srf: warning: not copied from "
                  "./examples/surfaces/blue.srf: work/examples is a symbolic link, which is "
                  "not followed"))
      << run.output;
  EXPECT_FALSE(Has(run.output, "note: copied into")) << run.output;
  EXPECT_TRUE(fs::is_symlink(top.file("work/default.tgt")));
  EXPECT_TRUE(fs::is_symlink(top.file("work/examples")));
  EXPECT_FALSE(fs::exists(top.file("elsewhere.tgt")));
  EXPECT_FALSE(fs::exists(top.file("outside")));
  // A link to a file is read through for the comparison, as the module reads it.
  Write(top.file("other.tgt"), "other settings\n");
  fs::remove(top.file("work/default.tgt"));
  fs::create_symlink(top.file("other.tgt"), top.file("work/default.tgt"));
  const ProgramRun linked = Render({"examples/storm.scene", "--workdir", "work"}, top.path());
  EXPECT_TRUE(Has(linked.output,
                  "work/default.tgt: warning: differs from ./default.tgt: the module reads the "
                  "working folder's"))
      << linked.output;
  EXPECT_TRUE(fs::is_symlink(top.file("work/default.tgt")));
  // --strict stops at these warnings.
  const ProgramRun strict =
      Render({"examples/storm.scene", "--workdir", "work", "--strict"}, top.path());
  EXPECT_EQ(strict.status, 2) << strict.output;
  EXPECT_FALSE(fs::exists(top.file("outside")));
}
#endif

}  // namespace
}  // namespace tqtest
