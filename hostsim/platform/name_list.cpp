/*
 * Joins the names in one pass that stops after the fifth.
 */
#include "name_list.h"

namespace tqhost {

std::string NameList(const std::vector<std::string>& names, const char* lastJoin) {
  constexpr std::size_t kShown = 5;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
    // With six names the loop ends before the last, so lastJoin goes unused.
    if (i > 0) out += i + 1 == names.size() ? lastJoin : ", ";
    out += names[i];
  }
  if (names.size() > kShown) out += " and " + std::to_string(names.size() - kShown) + " more";
  return out;
}

}  // namespace tqhost
