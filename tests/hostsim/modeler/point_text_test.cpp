#include "point_text.h"

#include <gtest/gtest.h>

namespace tqhost {
namespace {

using Points = std::vector<std::array<double, 3>>;

TEST(PointText, ReadsPointsInOrder) {
  struct Case {
    const char* text;
    Points expected;
  };
  const Case cases[] = {
      {"", {}},
      {"  ", {}},
      {"0 0 0", {{0, 0, 0}}},
      {"0 0 0, 10 -2.5 1e2", {{0, 0, 0}, {10, -2.5, 100}}},
      {" 1 2 3 ,4 5 6,7\t8\t9 ", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
  };
  for (const Case& c : cases) {
    Points out = {{9, 9, 9}};
    std::string error;
    EXPECT_TRUE(ParsePointText(c.text, out, error)) << c.text << ": " << error;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(PointText, RefusesGroupsThatAreNotThreeFiniteNumbers) {
  const char* cases[] = {"1 2",   "1 2 3 4", "1 2 3,",  ",1 2 3", "1 2 3,,4 5 6",
                         "1 2 x", "1 2 nan", "inf 0 0", "1;2;3"};
  for (const char* text : cases) {
    Points out = {{9, 9, 9}};
    std::string error;
    EXPECT_FALSE(ParsePointText(text, out, error)) << text;
    EXPECT_NE(error.find("point"), std::string::npos) << text;
    EXPECT_EQ(out, (Points{{9, 9, 9}})) << text;
  }
}

TEST(PointText, RefusesMoreThanAPointListHolds) {
  std::string text = "0 0 0";
  for (std::size_t i = 1; i <= kMaxGivenPoints; ++i) text += ", 0 0 0";
  Points out;
  std::string error;
  EXPECT_FALSE(ParsePointText(text, out, error));
  EXPECT_NE(error.find("more than 65535"), std::string::npos) << error;
}

}  // namespace
}  // namespace tqhost
