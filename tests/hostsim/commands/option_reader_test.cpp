// OptionReader as a command declares its table to it: each row read into its own kind of
// value, and the help's option lines made from the same rows, at the command's column, in
// the table's order or the help's own; a help order that leaves out, repeats or invents an
// option is refused rather than printed.
#include "option_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tqhost {
namespace {

struct Values {
  std::string recipe, scene, out;
  std::optional<std::string> frames;
  std::vector<std::string> sets;
  bool quiet = false;
};

std::vector<OptionRow> Rows(Values& v) {
  return {
      {"recipe", "RECIPE.tqo", &v.recipe, "start from it"},
      {"scene", "SCENE", &v.scene},
      {"--out", "DIR", &v.out, "where it goes,\nmade if missing"},
      {"--quiet", "", &v.quiet, "say nothing"},
      {"--set", "LABEL=VALUE", &v.sets, "longer than the column"},
      {"--frames", "A-B", &v.frames, "as long as the column"},
  };
}

int Read(OptionReader& args, std::vector<std::string> words) {
  words.insert(words.begin(), "cmd");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return args.read(int(words.size()), argv.data());
}

// The help printed for --help, without the exit statuses every help ends with.
std::string HelpOf(const CommandHelp& help) {
  Values v;
  OptionReader args("cmd", help);
  args.declare(Rows(v));
  testing::internal::CaptureStdout();
  const int code = Read(args, {"--help"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, -1);
  const std::size_t statuses = std::strlen(kExitStatuses);
  EXPECT_GE(out.size(), statuses);
  EXPECT_EQ(out.substr(out.size() - statuses), kExitStatuses);
  return out.substr(0, out.size() - statuses);
}

TEST(OptionReader, EachRowReadsIntoItsOwnKindOfValue) {
  Values v;
  const CommandHelp help{"", 14, ""};
  OptionReader args("cmd", help);
  args.declare(Rows(v));
  ASSERT_EQ(Read(args, {"r.tqo", "s.scene", "--out", "a", "--out=b", "--quiet", "--set", "x=1",
                        "--set", "y=2", "--frames", "1-2"}),
            0);
  EXPECT_EQ(v.recipe, "r.tqo");
  EXPECT_EQ(v.scene, "s.scene");
  EXPECT_EQ(v.out, "b") << "the last one given";
  EXPECT_TRUE(v.quiet);
  EXPECT_EQ(v.sets, (std::vector<std::string>{"x=1", "y=2"}));
  EXPECT_EQ(v.frames, "1-2");
  EXPECT_TRUE(args.given("--frames"));
}

TEST(OptionReader, HelpListsTheDescribedRowsAtTheColumnInTheTablesOrTheHelpsOrder) {
  struct Case {
    std::vector<std::string_view> order;
    const char* lines;
  };
  const Case cases[] = {
      {{},
       "  RECIPE.tqo  start from it\n"
       "  --out DIR   where it goes,\n"
       "              made if missing\n"
       "  --quiet     say nothing\n"
       "  --set LABEL=VALUE longer than the column\n"
       "  --frames A-B as long as the column\n"},
      {{"--quiet", "--frames", "recipe", "--set", "--out"},
       "  --quiet     say nothing\n"
       "  --frames A-B as long as the column\n"
       "  RECIPE.tqo  start from it\n"
       "  --set LABEL=VALUE longer than the column\n"
       "  --out DIR   where it goes,\n"
       "              made if missing\n"},
  };
  for (const Case& c : cases) {
    const CommandHelp help{"usage: cmd\n\n", 14, "\nafter\n", c.order};
    EXPECT_EQ(HelpOf(help), std::string("usage: cmd\n\n") + c.lines + "\nafter\n");
  }
}

TEST(OptionReader, AHelpOrderThatDoesNotGiveEachListedOptionOnceIsRefused) {
  const std::vector<std::string_view> orders[] = {
      {"recipe", "--out", "--quiet", "--set"},                        // one left out
      {"recipe", "--out", "--out", "--quiet", "--set"},               // one twice for another
      {"recipe", "--out", "--quiet", "--set", "--frames", "--cold"},  // one not in the table
      {"recipe", "scene", "--out", "--quiet", "--set", "--frames"},   // one the help leaves out
  };
  for (const auto& order : orders) {
    const CommandHelp help{"", 14, "", order};
    Values v;
    OptionReader args("cmd", help);
    args.declare(Rows(v));
    testing::internal::CaptureStdout();
    EXPECT_THROW(Read(args, {"--help"}), std::logic_error) << order.size();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

}  // namespace
}  // namespace tqhost
