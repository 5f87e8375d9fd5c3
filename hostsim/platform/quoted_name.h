// Quoted: a name or text as the host's messages show it, in single quotes, with a line break
// written as \n and every other control character but the tab as \xHH, so that a message
// stays one line and shows what the bytes were.
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

std::string Quoted(std::string_view text);

}  // namespace tqhost
