/*
 * Pins down which texts the field readers accept and what value they give, by running tables of
 * texts through them. The output variable is filled beforehand, which also shows that a refused
 * text leaves it unchanged. Integers beyond the type's range are accepted and held at the nearest
 * limit, while floating-point numbers beyond theirs are refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include "field_parsing.h"

namespace tq::ui {
namespace {

TEST(FieldParsing, IntegersAsTheFrameworkReadsThem) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // A plain zero is read, even as "00", but a signed zero is refused. A leading zero does not mean
  // octal: "010" is 10. One past the largest value, 2147483648, is read as 2147483647.
  const Case cases[] = {
      {"0", true, 0},
      {"00", true, 0},
      {" \t12\t ", true, 12},
      {"-7", true, -7},
      {"+7", true, 7},
      {"010", true, 10},
      {"-0", false, 0},
      {"+0", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"1x", false, 0},
      {"0x1F", false, 0},
      {"1 2", false, 0},
      {"1.0", false, 0},
      {"- 1", false, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", true, std::numeric_limits<std::int32_t>::max()},
      {"99999999999999999999999", true, std::numeric_limits<std::int32_t>::max()},
      {"-2147483649", true, std::numeric_limits<std::int32_t>::min()},
      {"-99999999999999999999999", true, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    // No case expects 42, so a refused text that still wrote a value would show.
    std::int32_t v = 42;
    EXPECT_EQ(ReadFieldInteger(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : 42) << '"' << c.text << '"';
  }
}

TEST(FieldParsing, UnsignedIntegers) {
  std::uint32_t v = 9;
  EXPECT_TRUE(ReadFieldUnsigned(" 12 ", v));
  EXPECT_EQ(v, 12u);
  // 4294967296 is one more than 32 bits can hold and becomes 4294967295.
  EXPECT_TRUE(ReadFieldUnsigned("4294967296", v));
  EXPECT_EQ(v, 4294967295u);
  EXPECT_TRUE(ReadFieldUnsigned("0", v));
  EXPECT_EQ(v, 0u);
  // The last accepted text left 0 here; 9 makes an unwanted write of zero visible.
  v = 9;
  for (const char* bad : {"-1", "+0", "", "1e3", "0x10"}) {
    EXPECT_FALSE(ReadFieldUnsigned(bad, v)) << bad;
    EXPECT_EQ(v, 9u);
  }
}

TEST(FieldParsing, Numbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Zero is accepted when the text starts with a digit, so "0.0" and "0e5" pass while ".0" and
  // "-0.0" fail. "1e-400" is refused because it is not zero but too small for a double; "0.0e-999"
  // is exactly zero and passes.
  const Case cases[] = {
      {"0", true, 0.0},      {"0.0", true, 0.0},      {"0e5", true, 0.0},  {" 1.5\t", true, 1.5},
      {"1e-3", true, 0.001}, {".5", true, 0.5},       {"-.5", true, -0.5}, {"5.", true, 5.0},
      {"+2", true, 2.0},     {"-2.5E+2", true, -250}, {"-0", false, 0},    {"+0", false, 0},
      {".0", false, 0},      {"-0.0", false, 0},      {"", false, 0},      {".", false, 0},
      {"1e", false, 0},      {"1e+", false, 0},       {"inf", false, 0},   {"nan", false, 0},
      {"0x10", false, 0},    {"1,5", false, 0},       {"1.5.", false, 0},  {"1e400", false, 0},
      {"1e-400", false, 0},  {"0.0e-999", true, 0.0},
  };
  for (const Case& c : cases) {
    double v = 42.0;
    EXPECT_EQ(ReadFieldNumber(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 42.0) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace tq::ui
