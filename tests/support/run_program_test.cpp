/*
 * Runs the echo_args program through RunProgram and compares what the child reports with what was
 * handed to it. The child prints its working folder, then its arguments in brackets, and exits
 * with their number, so a single run shows the start folder, the argument passing and the exit
 * code. The last two tests cover the temporary folder helpers, which the run tests themselves use
 * for a start folder.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

#ifndef TQ_ECHO_ARGS
#error "TQ_ECHO_ARGS must name the echo_args program"
#endif

namespace tqtest {
namespace {

// The lines the program printed, without the line ends of either platform.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    // Dropping '\r' lets "[x]\r\n" and "[x]\n" both give "[x]"; no argument used below contains
    // one.
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text after the last line end still counts as a line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(RunProgram, EveryArgumentArrivesAsItIs) {
  // These are arguments that quoting can spoil: an empty one can vanish, a blank can split one in
  // two, and a backslash before a quote or at the end can change how the closing quote is read.
  const std::vector<std::string> args = {
      "plain",           "two words", "",          "quote\"inside", "trailing\\",
      "back\\\\\"slash", "'single'",  "a;b&c|d>e", "$HOME %PATH%",  "tab\there"};
  const ProgramRun run = RunProgram(TQ_ECHO_ARGS, args, "");
  // The exit code is the argument count, 10 here, so a lost or split argument shows before the
  // texts are compared.
  ASSERT_EQ(run.status, int(args.size())) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_GE(lines.size(), args.size() + 1) << run.output;
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(lines[i + 1], "[" + args[i] + "]");
}

TEST(RunProgram, StartsInTheFolderAndLeavesNothingThere) {
  const std::string folder = MakeTempFolder("tq-run-test-");
  ASSERT_FALSE(folder.empty());
  const ProgramRun run = RunProgram(TQ_ECHO_ARGS, {}, folder);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_FALSE(lines.empty());
  // Compares the folders themselves, not their spelling, as the child may report the same folder
  // by another path, for instance with a symbolic link resolved.
  EXPECT_TRUE(std::filesystem::equivalent(lines[0], folder)) << lines[0] << " vs " << folder;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

TEST(RunProgram, ErrorsMergedOrApart) {
  const ProgramRun merged = RunProgram(TQ_ECHO_ARGS, {"x"}, "");
  EXPECT_NE(merged.output.find("to stderr"), std::string::npos);
  EXPECT_TRUE(merged.errors.empty());

  const ProgramRun apart = RunProgram(TQ_ECHO_ARGS, {"x"}, "", false);
  EXPECT_EQ(apart.output.find("to stderr"), std::string::npos);
  EXPECT_NE(apart.errors.find("to stderr"), std::string::npos);
}

TEST(RunProgram, AMissingProgramOrFolderIsNoRun) {
  // With no arguments echo_args would exit with 0, so -1 cannot be mistaken for a run that took
  // place.
  EXPECT_EQ(RunProgram("no-such-program-here", {}, "").status, -1);
  EXPECT_EQ(RunProgram(TQ_ECHO_ARGS, {}, "no/such/folder").status, -1);
}

TEST(MakeTempFolder, GivesANewEmptyFolderEachTime) {
  const std::string a = MakeTempFolder("tq-temp-test-");
  const std::string b = MakeTempFolder("tq-temp-test-");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(std::filesystem::is_directory(a) && std::filesystem::is_empty(a));
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
}

TEST(TempFolder, IsRemovedWithWhatItHoldsWhenItGoes) {
  std::string path;
  {
    const TempFolder folder("tq-temp-test-");
    // Copied out because the folder object is gone when the path is checked after the block.
    path = folder.path();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path) && std::filesystem::is_empty(path));
    std::filesystem::create_directory(folder.file("inner"));
    // The unnamed stream closes at the end of this statement, so the file is written and no longer
    // open when the folder is removed.
    std::ofstream(folder.file("inner/file.txt")) << "kept until the folder goes";
    EXPECT_TRUE(std::filesystem::exists(folder.file("inner/file.txt")));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tqtest
