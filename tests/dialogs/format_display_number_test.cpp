/*
 * Checks the text made for a number in two ways: against exact strings for chosen values, and by
 * reading the text of extreme values back through the field parser.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dialogs/format_display_number.h"
#include "field_parsing.h"

namespace tqdialogs {
namespace {

TEST(FormatDisplayNumber, SixDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // The sixth decimal is rounded, not cut: 0.0000004 falls to 0 and 0.0000006 rises to 0.000001. A
  // value that rounds to zero loses its minus sign too.
  const Case cases[] = {{1.0, "1"},
                        {0.3, "0.3"},
                        {1.414, "1.414"},
                        {0.0000004, "0"},
                        {-2.5, "-2.5"},
                        {100.0, "100"},
                        {0.0000006, "0.000001"},
                        {1234567.125, "1234567.125"},
                        {-0.0, "0"},
                        {-0.0000001, "0"},
                        {10.0, "10"},
                        {28.999999999999996, "29"}};
  for (const Case& c : cases) EXPECT_EQ(tq::FormatDisplayNumber(c.value), c.text) << c.value;
}

TEST(FormatDisplayNumber, EveryTextReadsBackAsANumber) {
  for (double v :
       {0.0, -0.0, -1e-9, 1e-9, 0.5, -123.25, 1e70, -1e300, std::numeric_limits<double>::max()}) {
    const std::string text = tq::FormatDisplayNumber(v);
    EXPECT_LE(text.size(), tq::kDisplayNumberLimit) << text;
    double back = 42.0;
    EXPECT_TRUE(tq::ui::ReadFieldNumber(text, back)) << text;
  }
  // Written out in full this would take 301 digits, so huge values switch to an exponent.
  EXPECT_EQ(tq::FormatDisplayNumber(1e300), "1e+300");
}

}  // namespace
}  // namespace tqdialogs
