// ClosestName: the valid name a misspelt word was most likely meant as, for the "did you mean"
// of every message that refuses a name (options, commands, scene block keys). Case and leading
// dashes are ignored; an edit is a letter changed, left out or added, or two neighbours
// swapped; a word that begins a name ("--save" for "--save-scene") is one edit from it. A word
// of n letters may be min(3, 1 + n / 4) edits from the name it meant; of names equally close,
// the first is taken.
#pragma once

#include <string>
#include <vector>

namespace tqhost {

// The name, or "" when none is close enough to be meant.
std::string ClosestName(const std::string& word, const std::vector<std::string>& names);

// ", did you mean 'NAME'?" for the closest name, or "" when none is close: the one wording of
// every message that refuses a typed name.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names);

}  // namespace tqhost
