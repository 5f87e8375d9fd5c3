// SaveEditedScene: writes a scene after one object's interface was used (edit, dialogs): the
// file read, with only that object's handler block rewritten (SpliceHandlerBlock), replacing
// what stood at path only once the whole file is written; missing folders on the way are made.
#pragma once

#include <string>
#include <string_view>

#include "scene.h"

namespace tqhost {

// False with a message naming the file, or the object, key and value that cannot be written.
bool SaveEditedScene(const std::string& path, std::string_view original, const Scene& scene,
                     LWItemID object, std::string& error);

}  // namespace tqhost
