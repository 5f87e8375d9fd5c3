// The order in which sorted list and combo boxes keep their rows, after the platform's
// case-insensitive string comparison: case is ignored, blanks and punctuation sort before
// digits and digits before letters; otherwise characters compare by their codes. Rows that
// compare equal keep the order in which they were added.
#pragma once

#include <string>
#include <string_view>

namespace tq::ui {

// Negative, zero or positive as a sorts before, with or after b.
int CompareRowText(std::string_view a, std::string_view b);
// true when text begins with prefix, case ignored (ASCII letters).
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
// The text with its ASCII letters in lower case: StartsWithIgnoringCase(t, p) holds exactly
// when the folded t begins with the folded p.
std::string FoldCase(std::string_view text);

}  // namespace tq::ui
