// ParamName: a parameterised test's name made from a case's values, for the name generator
// argument of INSTANTIATE_TEST_SUITE_P. GoogleTest takes letters, digits and '_' only, so a
// sign becomes a word ("Minus", "Plus") and any other character '_'; an empty text is
// "Empty". A number is first written in decimal, a double as printf's %g writes it: -0.6
// gives "Minus0_6".
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace tqtest {

inline std::string ParamName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (c == '-') {
      name += "Minus";
    } else if (c == '+') {
      name += "Plus";
    } else {
      name += '_';
    }
  }
  return name.empty() ? "Empty" : name;
}

inline std::string ParamName(int value) {
  return ParamName(std::to_string(value));
}

inline std::string ParamName(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return ParamName(text);
}

}  // namespace tqtest
