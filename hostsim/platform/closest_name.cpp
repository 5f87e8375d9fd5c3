#include "closest_name.h"

#include <algorithm>
#include <cctype>

namespace tqhost {
namespace {

// What a name is compared by: lower case, without its leading dashes.
std::string Key(const std::string& s) {
  const std::size_t at = s.find_first_not_of('-');
  std::string out = at == std::string::npos ? "" : s.substr(at);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Edits that turn a into b: a letter changed, left out, added, or two neighbours swapped.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string ClosestName(const std::string& word, const std::vector<std::string>& names) {
  // A word of thousands of letters is meant as nothing; it would only cost time.
  constexpr std::size_t kLongest = 64;
  const std::string core = Key(word);
  if (core.empty() || core.size() > kLongest) return "";
  const std::size_t limit = std::min<std::size_t>(3, 1 + core.size() / 4);
  std::string best;
  std::size_t bestDistance = limit + 1;
  for (const std::string& name : names) {
    const std::string candidate = Key(name);
    // The beginning of a name is taken as meaning it.
    const std::size_t distance = candidate.rfind(core, 0) == 0 ? 1 : EditDistance(core, candidate);
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& names) {
  const std::string best = ClosestName(word, names);
  return best.empty() ? "" : ", did you mean '" + best + "'?";
}

}  // namespace tqhost
