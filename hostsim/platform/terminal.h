// IsTerminal: whether a stream goes to a terminal (a person watching) rather than to a file or
// a pipe, so that progress can rewrite one line in place there and stay sparse elsewhere.
#pragma once

#include <cstdio>

namespace tqhost {

bool IsTerminal(std::FILE* stream);

}  // namespace tqhost
