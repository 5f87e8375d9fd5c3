// MakeFolders: creates a folder and any missing parents, like "mkdir -p".
#pragma once

#include <string>

namespace tqhost {

// False with a message when a part of the path exists but is not a folder, or cannot be made.
bool MakeFolders(const std::string& folder, std::string& error);

}  // namespace tqhost
