/*
 * Compares, matches and folds row texts byte by byte, without a locale; all three functions fold
 * through lower, so ordering and prefix matching agree on case.
 */
#include "row_order.h"

namespace tq::ui {

namespace {

unsigned char lower(char c) {
  // Unsigned, so bytes from 0x80 up stay positive and pass through unchanged.
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// 0 blanks and punctuation, 1 digits, 2 letters, 3 everything beyond ASCII.
int characterClass(unsigned char c) {
  if (c >= '0' && c <= '9') return 1;
  if (c >= 'a' && c <= 'z') return 2;
  if (c >= 0x80) return 3;
  return 0;
}

}  // namespace

int CompareRowText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = lower(a[i]);
    const unsigned char y = lower(b[i]);
    if (x == y) continue;
    const int cx = characterClass(x);
    const int cy = characterClass(y);
    // The class outranks the code: '_' (95) sorts before '0' (48), being class 0 against 1.
    if (cx != cy) return cx < cy ? -1 : 1;
    return x < y ? -1 : 1;
  }
  // No difference within the shorter length, so the shorter text goes first: "ab" before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(lower(c));
  return folded;
}

}  // namespace tq::ui
