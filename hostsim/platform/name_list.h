// NameList: names for a message, at most the first five of them and then how many more:
// "a, b, c, d, e and 3 more". They are joined by ", ", but for the last two when every name is
// shown, which are joined by lastJoin (" and " reads "a, b and c"; ", " keeps a plain list).
#pragma once

#include <string>
#include <vector>

namespace tqhost {

std::string NameList(const std::vector<std::string>& names, const char* lastJoin);

}  // namespace tqhost
