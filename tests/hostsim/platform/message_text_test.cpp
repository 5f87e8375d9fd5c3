// The pieces every wing's messages share: the closest valid name for a misspelt one, names
// quoted so that a message stays one line, and lists of names cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closest_name.h"
#include "name_list.h"
#include "quoted_name.h"

namespace tqhost {
namespace {

TEST(ClosestName, TakesTheNearestNameWithinTheEditsTheWordAllows) {
  const std::vector<std::string> names = {"--frames", "--out",    "--save-scene",
                                          "--strict", "Branches", "BranchSeed"};
  struct Case {
    const char* word;
    const char* closest;  // "" for none
  } cases[] = {
      {"--frame", "--frames"},     // a letter left out
      {"--fraems", "--frames"},    // two neighbours swapped: one edit
      {"--FRAMES", "--frames"},    // case is ignored
      {"-out", "--out"},           // so are leading dashes
      {"--save", "--save-scene"},  // the beginning of a name means it
      {"--strcit", "--strict"},
      {"branchs", "Branches"},  // it begins BranchSeed too: the first of equals
      {"--ot", "--out"},        // a short word may be one edit off
      {"--xy", ""},             // but not two
      {"--nothing-like-it", ""},
      {"--", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClosestName(c.word, names), c.closest) << c.word;
  EXPECT_EQ(ClosestName("--" + std::string(5000, 'f'), names), "")
      << "too long to be a misspelling";
}

TEST(Quoted, ShowsControlCharactersAsEscapes) {
  EXPECT_EQ(Quoted("Storm Cloud"), "'Storm Cloud'");
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("a\nb"), "'a\\nb'");
  EXPECT_EQ(Quoted("tab\tstays"), "'tab\tstays'");
  EXPECT_EQ(Quoted(std::string("r\re\x7F\0", 5)), "'r\\x0De\\x7F\\x00'");
  EXPECT_EQ(Quoted("caf\xC3\xA9"), "'caf\xC3\xA9'") << "bytes above 0x7F are kept";
}

TEST(NameList, ShowsFiveNamesAndCountsTheRest) {
  const std::vector<std::string> seven = {"a", "b", "c", "d", "e", "f", "g"};
  struct Case {
    std::size_t count;
    const char* lastJoin;
    const char* list;
  } cases[] = {
      {0, " and ", ""},
      {1, " and ", "a"},
      {2, " and ", "a and b"},
      {3, ", ", "a, b, c"},
      {5, " and ", "a, b, c, d and e"},
      {6, " and ", "a, b, c, d, e and 1 more"},
      {7, ", ", "a, b, c, d, e and 2 more"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names(seven.begin(), seven.begin() + long(c.count));
    EXPECT_EQ(NameList(names, c.lastJoin), c.list) << c.count;
  }
}

}  // namespace
}  // namespace tqhost
