/*
 * Checks the comparison that orders list rows and the prefix test that goes with it, both of which
 * ignore case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "row_order.h"

namespace tq::ui {
namespace {

TEST(RowOrder, IgnoresCaseAndPutsPunctuationAndDigitsFirst) {
  std::vector<std::string> rows = {"light", "Ball2", "ball", "Camera", "_x", "10", "Zed", "a b"};
  // Plain byte order would give "10", "Ball2", "Camera", "Zed", "_x" and then the lower-case
  // names; here the underscore comes before digits and letters sort together.
  std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
    return CompareRowText(a, b) < 0;
  });
  const std::vector<std::string> expected = {"_x",    "10",     "a b",   "ball",
                                             "Ball2", "Camera", "light", "Zed"};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(CompareRowText("Ball", "bALL"), 0);
  // A name comes before a longer one that begins with it.
  EXPECT_LT(CompareRowText("Ball", "Ball2"), 0);
}

TEST(RowOrder, PrefixIgnoresCase) {
  EXPECT_TRUE(StartsWithIgnoringCase("Ball2", "ball"));
  EXPECT_TRUE(StartsWithIgnoringCase("x", ""));
  EXPECT_FALSE(StartsWithIgnoringCase("Bal", "Ball"));
  EXPECT_FALSE(StartsWithIgnoringCase("Bell", "Ball"));
}

}  // namespace
}  // namespace tq::ui
