// Text for pictures and pages, which declare UTF-8. A scene's item names are Windows-1252, as
// the host (Layout on Windows) writes them: Utf8FromWindows1252 converts them, the five bytes
// that code page leaves undefined becoming U+FFFD. Text of the platform (paths, file names) is
// taken as UTF-8: ValidUtf8 keeps its well-formed sequences and makes every byte of an
// ill-formed one (a stray continuation, an overlong form, a surrogate, past U+10FFFF, cut
// short) U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

std::string Utf8FromWindows1252(std::string_view text);
std::string ValidUtf8(std::string_view text);

}  // namespace tqhost
