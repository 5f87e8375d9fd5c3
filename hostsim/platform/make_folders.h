// MakeFolders: creates a folder and any missing parents, like "mkdir -p".
#pragma once

#include <string>

namespace tqhost {

// False with a message when a part of the path exists but is not a folder, or cannot be made.
bool MakeFolders(const std::string& folder, std::string& error);
// The folders on the way to a file the host is about to write: every command creates them.
bool MakeParentFolders(const std::string& file, std::string& error);

}  // namespace tqhost
