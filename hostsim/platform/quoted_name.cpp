/*
 * Builds the quoted text byte by byte, escaping control characters.
 */
#include "quoted_name.h"

#include <cstdio>

namespace tqhost {

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Where char is signed, byte 0xE9 is negative and would pass as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if ((u < 0x20 && c != '\t') || u == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", unsigned(u));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace tqhost
