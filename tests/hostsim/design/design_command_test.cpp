// `thunderquill design` as a script runs it: the example of docs/design.md, taken from the
// page and run as printed, and the server's end on a signal, which leaves no scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The sh block under "## From a script".
std::string ScriptOfTheDocs() {
  std::ifstream in(std::string(TQ_SOURCE_DIR) + "/docs/design.md");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::size_t section = doc.find("## From a script");
  const std::size_t start = doc.find("```sh\n", section);
  const std::size_t end = doc.find("```", start + 6);
  if (section == std::string::npos || start == std::string::npos || end == std::string::npos)
    return "";
  return doc.substr(start + 6, end - start - 6);
}

// sh runs the script with thunderquill on PATH and TMPDIR (the scratch folders' parent) in
// folder/tmp.
tqtest::ProgramRun RunScript(const std::string& folder, const std::string& script) {
  fs::create_directory(fs::path(folder) / "tmp");
  const std::string bin = fs::path(TQ_THUNDERQUILL).parent_path().string();
  return tqtest::RunProgram(
      "/bin/sh",
      {"-c", "export PATH='" + bin + "':\"$PATH\" TMPDIR='" + folder + "/tmp'\n" + script}, folder);
}

bool Empty(const fs::path& folder) {
  return fs::is_directory(folder) && fs::is_empty(folder);
}

TEST(DesignCommand, TheScriptOfTheDocsRunsAsPrinted) {
  if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no curl";
  const std::string script = ScriptOfTheDocs();
  ASSERT_NE(script.find("thunderquill design"), std::string::npos) << script;
  const std::string folder = tqtest::MakeTempFolder("tq-design-script-");
  const tqtest::ProgramRun run = RunScript(folder, script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("\"built\":true"), std::string::npos) << run.output;
  EXPECT_TRUE(Empty(fs::path(folder) / "bolts")) << "the working folder is made";
  EXPECT_FALSE(fs::exists(fs::path(folder) / "url.txt")) << "the address file is removed";
  EXPECT_TRUE(Empty(fs::path(folder) / "tmp")) << "the scratch folder is removed";
  fs::remove_all(folder);
}

TEST(DesignCommand, EverySignalThatStopsItRemovesTheScratchFolder) {
  const std::string folder = tqtest::MakeTempFolder("tq-design-signal-");
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    SCOPED_TRACE(signal);
    const tqtest::ProgramRun run = RunScript(
        folder, std::string("thunderquill design --no-browser --print-url-to url.txt &\n"
                            "server=$!\n"
                            "while [ ! -s url.txt ] && kill -0 $server; do sleep 0.1; done\n"
                            "ls \"$TMPDIR\" | grep -q thunderquill-design || echo no scratch\n"
                            "kill -") +
                    signal + " $server; wait $server");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("no scratch"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("thunderquill design: stopped"), std::string::npos) << run.output;
    EXPECT_TRUE(Empty(fs::path(folder) / "tmp")) << "left behind";
  }
  fs::remove_all(folder);
}

// A scene given as the recipe is refused with the way to show it.
TEST(DesignCommand, ASceneGivenAsTheRecipePointsToScene) {
  const std::string scene = std::string(TQ_SOURCE_DIR) + "/examples/storm.scene";
  const tqtest::ProgramRun run =
      tqtest::RunProgram(TQ_THUNDERQUILL, {"design", "--no-browser", scene}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("'thunderquill design --scene " + scene + "'"), std::string::npos)
      << run.output;
}

}  // namespace
