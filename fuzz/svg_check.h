// SvgProblem: the small well-formedness check the preview harness puts every picture through.
// The text must be valid UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF) with no
// control bytes but tab, line feed and carriage return; outside its prolog and comments it is
// one root element "svg" whose elements nest and close in order, attributes written as
// name="value", and every '&' in text or a value starting one of XML's five entities or a
// character reference. Gives what is wrong first, or "" for a sound picture.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tqfuzz {

namespace svgcheck {

inline std::string Utf8Problem(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = std::uint8_t(s[i]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
      return "control byte at " + std::to_string(i);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || b > 0xF4 || i + n > s.size()) return "invalid UTF-8 at " + std::to_string(i);
    std::uint32_t c = b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
      const auto t = std::uint8_t(s[i + k]);
      if ((t & 0xC0) != 0x80) return "invalid UTF-8 at " + std::to_string(i);
      c = c << 6 | (t & 0x3F);
    }
    const std::uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return "invalid UTF-8 at " + std::to_string(i);
    i += n;
  }
  return "";
}

// At s[i] == '&': the length of the reference, or 0 when it is none.
inline std::size_t ReferenceLength(std::string_view s, std::size_t i) {
  for (const std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
    if (s.substr(i, e.size()) == e) return e.size();
  std::size_t j = i + 1;
  if (j >= s.size() || s[j] != '#') return 0;
  ++j;
  const bool hex = j < s.size() && s[j] == 'x';
  if (hex) ++j;
  const std::size_t digits = j;
  while (j < s.size() &&
         (hex ? std::isxdigit(std::uint8_t(s[j])) : std::isdigit(std::uint8_t(s[j]))))
    ++j;
  return j > digits && j < s.size() && s[j] == ';' ? j + 1 - i : 0;
}

inline bool IsNameChar(char c) {
  return std::isalnum(std::uint8_t(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

}  // namespace svgcheck

inline std::string SvgProblem(std::string_view s) {
  using namespace svgcheck;
  if (std::string problem = Utf8Problem(s); !problem.empty()) return problem;
  std::vector<std::string_view> open;
  bool rootSeen = false;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      const std::size_t n = ReferenceLength(s, i);
      if (n == 0) return "bare '&' at " + std::to_string(i);
      i += n;
      continue;
    }
    if (s[i] != '<') {
      if (open.empty() && !std::isspace(std::uint8_t(s[i])))
        return "text outside the root at " + std::to_string(i);
      ++i;
      continue;
    }
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("<?")) {
      if (rootSeen || !open.empty()) return "processing instruction after the root";
      const std::size_t end = s.find("?>", i);
      if (end == std::string_view::npos) return "unclosed '<?'";
      i = end + 2;
      continue;
    }
    if (rest.starts_with("<!--")) {
      const std::size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) return "unclosed comment";
      i = end + 3;
      continue;
    }
    const bool closing = rest.starts_with("</");
    std::size_t j = i + (closing ? 2 : 1);
    const std::size_t nameStart = j;
    while (j < s.size() && IsNameChar(s[j])) ++j;
    const std::string_view name = s.substr(nameStart, j - nameStart);
    if (name.empty()) return "a tag without a name at " + std::to_string(i);
    if (closing) {
      while (j < s.size() && std::isspace(std::uint8_t(s[j]))) ++j;
      if (j >= s.size() || s[j] != '>') return "unclosed end tag at " + std::to_string(i);
      if (open.empty() || open.back() != name)
        return "</" + std::string(name) + "> does not close the open element";
      open.pop_back();
      i = j + 1;
      continue;
    }
    if (open.empty() && (rootSeen || name != "svg")) return "a second root or one not <svg>";
    for (;;) {
      const std::size_t blank = j;
      while (j < s.size() && std::isspace(std::uint8_t(s[j]))) ++j;
      if (j >= s.size()) return "unclosed tag <" + std::string(name) + ">";
      if (s[j] == '>' || s.substr(j, 2) == "/>") break;
      if (j == blank) return "attribute not separated by a blank at " + std::to_string(j);
      const std::size_t attr = j;
      while (j < s.size() && IsNameChar(s[j])) ++j;
      if (j == attr || s.substr(j, 2) != "=\"") return "bad attribute at " + std::to_string(attr);
      j += 2;
      while (j < s.size() && s[j] != '"') {
        if (s[j] == '<') return "'<' in an attribute value at " + std::to_string(j);
        if (s[j] == '&') {
          const std::size_t n = ReferenceLength(s, j);
          if (n == 0) return "bare '&' in an attribute value at " + std::to_string(j);
          j += n;
        } else {
          ++j;
        }
      }
      if (j >= s.size()) return "unclosed attribute value";
      ++j;
    }
    rootSeen = true;
    if (s[j] == '>') {
      open.push_back(name);
      i = j + 1;
    } else {
      i = j + 2;
    }
  }
  if (!open.empty()) return "<" + std::string(open.back()) + "> is not closed";
  if (!rootSeen) return "no root element";
  return "";
}

}  // namespace tqfuzz
