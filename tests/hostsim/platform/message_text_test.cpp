// The pieces every wing's messages share: the closest valid name for a misspelt one, and names
// quoted so that a message stays one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closest_name.h"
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

}  // namespace
}  // namespace tqhost
