// TextScanner: reads numbers and words from text the way the stored files expect, always
// in the C locale whatever the process locale is. Numbers are read like scanf would:
// leading white space skipped, the longest numeric prefix taken, the rest left for the
// next read. A failed read consumes nothing and reports false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  // Next white-space separated word; false at the end of the text.
  bool readWord(std::string& out);
  // Integer with optional sign and base prefix: 0x/0X hexadecimal, leading 0 octal, else
  // decimal. Values beyond 32 bits saturate at the int32 limits.
  bool readInt(std::int32_t& out);
  // The same rules with 64-bit saturation, for values such as unsigned 32-bit identifiers.
  bool readLong(std::int64_t& out);
  // Real in decimal or exponent notation (also inf and nan, as the C library reads them).
  bool readReal(double& out);
  // The rest of the current line after leading blanks, without the line break.
  std::string_view restOfLine();

  bool atEnd() const { return pos_ >= text_.size(); }

 private:
  void skipSpace();

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The UTF-8 byte-order mark some editors put before the first line of a text file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The text without a leading byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// Parses a whole string as an integer or real under the same rules; false when any
// character is left over or nothing numeric was found.
bool ParseInt(std::string_view text, std::int32_t& out);
bool ParseReal(std::string_view text, double& out);

// Formats like printf in the C locale.
std::string FormatGeneral6(double value);  // "%g"
std::string FormatFixed6(double value);    // "%f"

}  // namespace tq
