/*
 * Scans numbers and words out of a text view and formats reals back to text. A read skips white
 * space, passes the remaining text to a scan function that returns how many characters it used,
 * and moves the scanner's position by that count, where zero means no number was found. The
 * whole-string parsers run a temporary scanner and then require that no further word follows.
 */
#include "text_scanner.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tq {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than any base, so the single test against base rejects non-digits as well as 8 in octal
  // or f in decimal.
  return 99;
}

// Parses an integer at the start of s; returns the characters used, 0 when none.
std::size_t scanLong(std::string_view s, std::int64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  std::size_t digitsStart = i;
  if (i < s.size() && s[i] == '0') {
    // The prefix counts only when a hex digit follows: 0x1F gives 31, while 0xg reads as 0 and
    // leaves xg. Likewise 08 reads as 0 and leaves the 8.
    if (i + 2 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X') && digitValue(s[i + 2]) < 16) {
      base = 16;
      i += 2;
      digitsStart = i;
    } else {
      base = 8;
    }
  }
  constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  // Accumulate up to 2^63 (the magnitude of the most negative value); beyond that saturate.
  std::uint64_t value = 0;
  bool overflow = false;
  while (i < s.size() && digitValue(s[i]) < base) {
    const std::uint64_t d = std::uint64_t(digitValue(s[i]));
    // Tested before multiplying so value cannot wrap. In decimal, 922337203685477580 may still
    // take an 8, reaching 2^63, but not a 9. After overflow the loop keeps consuming digits, so
    // the next read starts behind the whole number.
    if (overflow || value > (kLimit + 1 - d) / std::uint64_t(base))
      overflow = true;
    else
      value = value * std::uint64_t(base) + d;
    ++i;
  }
  if (i == digitsStart) return 0;
  if (overflow || value > kLimit + (negative ? 1 : 0)) {
    out = negative ? std::numeric_limits<std::int64_t>::min()
                   : std::numeric_limits<std::int64_t>::max();
  } else {
    // Negating while unsigned keeps the magnitude 2^63 defined; it converts to the lowest int64.
    out = negative ? std::int64_t(0 - value) : std::int64_t(value);
  }
  return i;
}

std::size_t scanReal(std::string_view s, double& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  // from_chars would take a second sign; the C library does not.
  if (first < last && (*first == '+' || *first == '-')) return 0;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr == first) return 0;
  // from_chars leaves value unchanged here but still moves ptr past the number, so a result must
  // be chosen: 1e400 becomes infinity and 1e-400 becomes 0.
  if (ec == std::errc::result_out_of_range) {
    bool tiny = false;
    for (const char* c = first; c < ptr; ++c)
      if ((*c == 'e' || *c == 'E') && c + 1 < ptr && c[1] == '-') tiny = true;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  out = negative ? -value : value;
  return std::size_t(ptr - s.data());
}

}  // namespace

void TextScanner::skipSpace() {
  while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

bool TextScanner::readWord(std::string& out) {
  skipSpace();
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
  out.assign(text_.substr(start, pos_ - start));
  return true;
}

bool TextScanner::readLong(std::int64_t& out) {
  skipSpace();
  const std::size_t used = scanLong(text_.substr(pos_), out);
  pos_ += used;
  return used > 0;
}

bool TextScanner::readInt(std::int32_t& out) {
  std::int64_t v = 0;
  if (!readLong(v)) return false;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  out = std::int32_t(v < lo ? lo : (v > hi ? hi : v));
  return true;
}

bool TextScanner::readReal(double& out) {
  skipSpace();
  const std::size_t used = scanReal(text_.substr(pos_), out);
  pos_ += used;
  return used > 0;
}

// Skips only blanks and tabs first, so an empty line gives an empty view instead of the next line.
// The view points into the scanned text and is valid only as long as that text.
std::string_view TextScanner::restOfLine() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  // Takes CR, LF or the pair CR LF as one line break.
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return line;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? text.substr(kUtf8Bom.size()) : text;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
  TextScanner s(text);
  std::int32_t v = 0;
  if (!s.readInt(v)) return false;
  std::string rest;
  // Trailing white space is accepted, but 12.5 fails because .5 remains. On failure out keeps its
  // old value.
  if (s.readWord(rest)) return false;
  out = v;
  return true;
}

bool ParseReal(std::string_view text, double& out) {
  TextScanner s(text);
  double v = 0.0;
  if (!s.readReal(v)) return false;
  std::string rest;
  if (s.readWord(rest)) return false;
  out = v;
  return true;
}

std::string FormatGeneral6(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string FormatFixed6(double value) {
  // The largest double needs 309 digits before the point; with sign, point and six decimals that
  // is 317 characters.
  char buf[400];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return "0.000000";
  return std::string(buf, ptr);
}

}  // namespace tq
