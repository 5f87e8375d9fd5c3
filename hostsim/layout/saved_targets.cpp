#include "saved_targets.h"

#include <cstdint>

#include "text_scanner.h"

namespace tqhost {

std::vector<SavedTarget> SavedTargets(const std::vector<std::string>& block) {
  std::vector<SavedTarget> out;
  for (const std::string& line : block) {
    tq::TextScanner scanner(line);
    std::string key;
    if (!scanner.readWord(key)) continue;
    if (key == "Target") {
      std::int64_t item = 0;
      out.push_back({scanner.readLong(item) ? LWItemID(std::uint32_t(item)) : LW_NULL_ITEM, ""});
    } else if (key == "Surface" && !out.empty()) {
      std::string_view rest = scanner.restOfLine();
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
      out.back().surface = std::string(rest);
    }
  }
  return out;
}

}  // namespace tqhost
