// What every thunderquill command shares as a command-line tool: a misspelt option or
// command answered with the closest name and a pointer to --help, "help COMMAND", and
// --version naming each module's own version line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

ProgramRun Thunderquill(const std::vector<std::string>& args, const std::string& folder = "") {
  return RunProgram(TQ_THUNDERQUILL, args, folder, false);
}

std::string Shown(const std::vector<std::string>& args) {
  std::string s = "thunderquill";
  for (const std::string& a : args) s += " " + a;
  return s;
}

std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(Usage, AMisspeltNameGetsOneLineWithTheClosestNameAndExit2) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  // the whole line but for the pointer to --help
    const char* help;  // where the pointer sends the user
  };
  const Case cases[] = {
      {{"render", "s.scene", "--frame", "1-3"},
       "thunderquill render: unknown option '--frame', did you mean '--frames'?",
       "thunderquill render --help"},
      {{"render", "s.scene", "--preveiw"},
       "thunderquill render: unknown option '--preveiw', did you mean '--preview'?",
       "thunderquill render --help"},
      {{"render", "s.scene", "--save=x.scene"},
       "thunderquill render: unknown option '--save', did you mean '--save-scene'?",
       "thunderquill render --help"},
      {{"bolt", "--point", "0 0 0, 1 0 0", "--out", "a.lwo"},
       "thunderquill bolt: unknown option '--point', did you mean '--points'?",
       "thunderquill bolt --help"},
      {{"bolt", "--frobnicate"}, "thunderquill bolt: unknown option '--frobnicate'",
       "thunderquill bolt --help"},
      {{"load", "f.tqo", "--ot", "a.lwo"},
       "thunderquill load: unknown option '--ot', did you mean '--out'?",
       "thunderquill load --help"},
      {{"preview", "a.lwo", "--viwe", "top"},
       "thunderquill preview: unknown option '--viwe', did you mean '--view'?",
       "thunderquill preview --help"},
      {{"edit", "s.scene", "--objct", "Cloud"},
       "thunderquill edit: unknown option '--objct', did you mean '--object'?",
       "thunderquill edit --help"},
      {{"dialogs", "s.scene", "--workdr", "w"},
       "thunderquill dialogs: unknown option '--workdr', did you mean '--workdir'?",
       "thunderquill dialogs --help"},
      {{"rendr", "s.scene"}, "thunderquill: unknown command 'rendr', did you mean 'render'?",
       "thunderquill --help"},
      {{"help", "bolts"}, "thunderquill: unknown command 'bolts', did you mean 'bolt'?",
       "thunderquill --help"},
      {{"frobnicate"}, "thunderquill: unknown command 'frobnicate'", "thunderquill --help"},
      {{"render", "s.scene", "--preview=yes"},
       "thunderquill render: --preview takes no value", "thunderquill render --help"},
      {{"render", "s.scene", "--out"}, "thunderquill render: --out needs a value",
       "thunderquill render --help"},
      {{"render", "s.scene", "--out="}, "thunderquill render: --out needs a value",
       "thunderquill render --help"},
      {{"bolt", "--points", "0 0 0, 1 0 0", "--set", "Sides=2", "stray", "--out", "a.lwo"},
       "thunderquill bolt: unexpected argument 'stray'", "thunderquill bolt --help"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = Thunderquill(c.args);
    EXPECT_EQ(r.status, 2) << Shown(c.args) << "\n" << r.errors;
    EXPECT_EQ(r.errors.rfind(c.says, 0), 0u) << Shown(c.args) << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.help), std::string::npos) << Shown(c.args) << "\n" << r.errors;
    EXPECT_EQ(Lines(r.errors), 1u) << Shown(c.args) << "\n" << r.errors;
    EXPECT_EQ(r.output, "") << Shown(c.args);
  }
}

TEST(Usage, HelpCommandIsTheCommandsOwnHelp) {
  for (const char* command : {"bolt", "load", "render", "preview", "edit", "dialogs"}) {
    const ProgramRun own = Thunderquill({command, "--help"});
    const ProgramRun asked = Thunderquill({"help", command});
    EXPECT_EQ(own.status, 0) << command;
    EXPECT_EQ(asked.status, 0) << command;
    EXPECT_EQ(asked.output, own.output) << command;
    EXPECT_EQ(own.output.rfind(std::string("usage: thunderquill ") + command, 0), 0u)
        << own.output;
    EXPECT_EQ(Thunderquill({command, "-h"}).output, own.output) << command;
  }
  const ProgramRun general = Thunderquill({"help"});
  EXPECT_EQ(general.status, 0);
  EXPECT_NE(general.output.find("--version"), std::string::npos) << general.output;
  EXPECT_EQ(Thunderquill({"--help"}).output, general.output);
}

TEST(Usage, VersionNamesTheProjectAndEachModulesOwnLineAndLeavesNoFile) {
  ScratchFolder folder;
  for (const char* flag : {"--version", "-V"}) {
    const ProgramRun r = Thunderquill({flag}, folder.path());
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output.rfind("thunderquill 1.", 0), 0u) << r.output;
    // The Layout module's interface title and the Modeler panel's version line.
    EXPECT_NE(r.output.find("\nzarqi_lw.p: Thunderquill 1.0.1b1 "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("\nzarqi_md.p: Version 1.0.1b1 "), std::string::npos) << r.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no default.tqo where it ran";
}

}  // namespace
}  // namespace tqtest
