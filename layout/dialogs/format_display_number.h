// FormatDisplayNumber: the text of a real number in the dialogs' edit fields: six decimals
// as "%f" gives them, then the zeros at the end of the decimals and a dangling point left
// out (1.0 "1", 0.3 "0.3", 0.0000004 "0", -2.5 "-2.5"). A value that rounds to zero shows
// as "0", never "-0", so every text it gives is read back by the fields. A number whose
// six-decimal form would pass 79 characters is shown in its shortest exponent form.
#pragma once

#include <string>

namespace tq {

inline constexpr std::size_t kDisplayNumberLimit = 79;

std::string FormatDisplayNumber(double value);

}  // namespace tq
