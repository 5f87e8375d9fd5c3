// Points written on the command line: "x y z, x y z, ...", three finite reals (C locale) per
// point, points separated by commas. An empty or blank text is no points.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tqhost {

inline constexpr std::size_t kMaxGivenPoints = 65535;

// False with a message naming the point when a group does not hold exactly three finite
// numbers, or when there are more than kMaxGivenPoints points; out is then untouched.
bool ParsePointText(std::string_view text, std::vector<std::array<double, 3>>& out,
                    std::string& error);

}  // namespace tqhost
