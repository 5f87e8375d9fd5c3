// FileKind: which of the project's own files a file is, told from its first bytes (the IFF
// form type) or its first words, so that every reader given another kind of file names what
// it is and the command that reads it instead of only saying it is not its own kind.
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

enum class FileKind { Unknown, Scene, Recipe, Object, Surface, Settings, Envelope, Script };

// A UTF-8 byte-order mark before a text file's first line is passed over.
FileKind RecogniseFileKind(std::string_view bytes);

// "a bolt recipe, not a scene: 'thunderquill load' reads it" when bytes are one of the
// project's files other than expected, else "".
std::string OtherKindOfFile(std::string_view bytes, FileKind expected);

}  // namespace tqhost
