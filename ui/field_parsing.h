// How the dialog framework reads a field's text as a value. Blanks (spaces, tabs) may stand
// before and after the value and nothing else may. Only decimal notation counts: no base
// prefixes, no inf or nan. A text whose value is zero counts only when its first character
// after the blanks is the digit 0, so "0" and "0.0" read as zero and "-0", "+0" and ".0"
// are refused. Each function leaves out unchanged when it returns false.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq::ui {

// Optional sign and digits; beyond 32 bits the nearest limit is taken.
bool ReadFieldInteger(std::string_view text, std::int32_t& out);
// Optional plus sign and digits; beyond 32 bits 4294967295 is taken.
bool ReadFieldUnsigned(std::string_view text, std::uint32_t& out);
// Optional sign, digits with an optional decimal point (at least one digit), optional
// exponent; a magnitude too large for a double is refused.
bool ReadFieldNumber(std::string_view text, double& out);

}  // namespace tq::ui
