/*
 * Trims the fixed six-decimal text step by step: -0.0000004 goes from "-0.000000" through "-0."
 * and "-0" to "0".
 */
#include "dialogs/format_display_number.h"

#include <charconv>

#include "text_scanner.h"

namespace tq {

std::string FormatDisplayNumber(double value) {
  std::string text = FormatFixed6(value);
  // Without a point the zeros belong to the number, and 100 must not become 1.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  if (text.size() > kDisplayNumberLimit) {
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    text = ec == std::errc() ? std::string(buf, ptr) : std::string("0");
  }
  return text;
}

}  // namespace tq
