/*
 * Produces well-formed UTF-8 from two kinds of input. One path maps Windows-1252 bytes to code
 * points and encodes them; the other takes text that should already be UTF-8 and copies its valid
 * sequences unchanged. Both put U+FFFD where a byte has no meaning, so neither can fail.
 */
#include "text_encoding.h"

#include <cstdint>

namespace tqhost {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Windows-1252's 0x80 ... 0x9F; 0 where it defines no character.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Handles code points up to 0xFFFF, enough for the table above, and has no four-byte form. The
// euro sign 0x20AC takes the last branch and becomes E2 82 AC.
void Append(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The length of the well-formed sequence at the start of s, or 0.
std::size_t SequenceLength(std::string_view s) {
  // Reads without a bounds check, so s must not be empty, and tail must accept an index before b
  // reads it.
  const auto b = [&](std::size_t i) { return std::uint8_t(s[i]); };
  const auto tail = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const std::uint8_t lead = b(0);
  if (lead < 0x80) return 1;
  // Leads C0 and C1 are excluded because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!tail(1) || !tail(2)) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && b(1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!tail(1) || !tail(2) || !tail(3)) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && b(1) > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const std::uint8_t c = std::uint8_t(ch);
    if (c >= 0x80 && c < 0xA0) {
      const std::uint16_t mapped = kHighControls[c - 0x80];
      if (mapped)
        Append(out, mapped);
      else
        out += kReplacement;
    } else {
      // From 0xA0 up, and below 0x80, the Windows-1252 byte equals its Unicode code point.
      Append(out, c);
    }
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = SequenceLength(text);
    if (n == 0) {
      out += kReplacement;
      // Dropping one byte lets decoding pick up again at the next valid lead. E2 82 41 gives two
      // U+FFFD and then "A", so the letter survives a sequence cut short.
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace tqhost
