/*
 * Cuts the text at its commas and reads each group into a local list, which replaces out once the
 * last group has passed, so a refused text leaves the caller's points as they were.
 */
#include "point_text.h"

#include <cmath>

#include "text_scanner.h"

namespace tqhost {

bool ParsePointText(std::string_view text, std::vector<std::array<double, 3>>& out,
                    std::string& error) {
  std::vector<std::array<double, 3>> points;
  // Without this test a blank text would enter the loop as one empty group and be refused for want
  // of numbers.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    out.clear();
    return true;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view group = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::string which = "point " + std::to_string(points.size() + 1);
    if (points.size() == kMaxGivenPoints) {
      error = "more than " + std::to_string(kMaxGivenPoints) + " points";
      return false;
    }
    tq::TextScanner scan(group);
    std::array<double, 3> p{};
    for (double& c : p) {
      if (!scan.readReal(c) || !std::isfinite(c)) {
        error = which + " (\"" + std::string(group) + "\") needs three finite numbers";
        return false;
      }
    }
    std::string rest;
    if (scan.readWord(rest)) {
      error = which + " (\"" + std::string(group) + "\") has more than three numbers";
      return false;
    }
    points.push_back(p);
    if (comma == std::string_view::npos) break;
    // A comma promises another point: "1 2 3," leaves an empty second group, which is refused.
    start = comma + 1;
  }
  out = std::move(points);
  return true;
}

}  // namespace tqhost
