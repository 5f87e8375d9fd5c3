/*
 * Turns the text of a dialog field into a 32-bit integer or a double, refusing text that does not
 * match in full. Each reader trims the blanks, remembers the first character left, checks the
 * notation and writes the result as its last step, so a refusal cannot disturb the caller's value.
 * The two integer readers share readDigits and then clamp; the double reader walks the notation
 * itself and leaves the conversion to std::from_chars. No state is kept between calls.
 */
#include "field_parsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace tq::ui {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Magnitude of a run of digits, saturated just above limit.
bool readDigits(std::string_view digits, std::uint64_t limit, std::uint64_t& out) {
  if (digits.empty()) return false;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!isDigit(c)) return false;
    // Growth stops once value has passed limit, yet the loop goes on so that a non-digit further
    // along still refuses the text. The limits used here are at most 2^32, so the largest product
    // is 42949672969, far below what 64 bits hold.
    if (value <= limit) value = value * 10 + std::uint64_t(c - '0');
  }
  out = value > limit ? limit + 1 : value;
  return true;
}

}  // namespace

bool ReadFieldInteger(std::string_view text, std::int32_t& out) {
  text = trimBlanks(text);
  const char first = text.empty() ? '\0' : text.front();
  bool negative = false;
  if (first == '+' || first == '-') {
    negative = first == '-';
    text.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  // The limit lies beyond both 32-bit bounds, so a saturated magnitude clamps correctly with
  // either sign: "-99999999999" gives 4294967297, is negated and ends as -2147483648.
  if (!readDigits(text, 1ull << 32, magnitude)) return false;
  if (magnitude == 0 && first != '0') return false;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
  out = std::int32_t(value < lo ? lo : (value > hi ? hi : value));
  return true;
}

bool ReadFieldUnsigned(std::string_view text, std::uint32_t& out) {
  text = trimBlanks(text);
  const char first = text.empty() ? '\0' : text.front();
  // A minus sign is left in place, so readDigits meets it as a non-digit and refuses the text.
  if (first == '+') text.remove_prefix(1);
  constexpr std::uint64_t hi = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t magnitude = 0;
  if (!readDigits(text, hi, magnitude)) return false;
  if (magnitude == 0 && first != '0') return false;
  out = std::uint32_t(magnitude > hi ? hi : magnitude);
  return true;
}

bool ReadFieldNumber(std::string_view text, double& out) {
  text = trimBlanks(text);
  const char first = text.empty() ? '\0' : text.front();
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  // from_chars takes neither a plus sign nor an empty integer part before the point.
  std::string normal;
  std::size_t j = 0;
  // Index 0 exists because at least one mantissa digit was found above. "+.5" becomes "0.5" and
  // "-.5" becomes "-0.5".
  if (text[j] == '+' || text[j] == '-') {
    if (text[j] == '-') normal += '-';
    ++j;
  }
  if (text[j] == '.') normal += '0';
  normal.append(text.substr(j));
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ptr != normal.data() + normal.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too large to hold is refused; too small to hold reads as zero.
    const std::size_t e = normal.find_first_of("eE");
    const bool tiny = e != std::string::npos ? normal.find('-', e) != std::string::npos
                                             : normal.find_first_of("123456789") > normal.find('.');
    if (!tiny) return false;
    value = 0.0;
  } else if (ec != std::errc() || !std::isfinite(value)) {
    return false;
  }
  // Applies to a tiny value set to zero as well: "0.1e-400" starts with 0 and reads as 0.0, while
  // "1e-400" is refused.
  if (value == 0.0 && first != '0') return false;
  out = value == 0.0 ? 0.0 : value;
  return true;
}

}  // namespace tq::ui
