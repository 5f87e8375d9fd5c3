// SpliceHandlerBlock: the text of a scene file after one object's handler block changed, with
// every other byte of the file as it was (comments, blank lines, spacing, order, the other
// objects' blocks). The object's block is rewritten where it stood, added after the object's
// last line when the object was given the handler, or removed with its Plugin and EndPlugin
// lines when it lost it. The lines written take the line ending of the object's first line.
//
// scene must have been parsed from original (its items carry their places in it).
#pragma once

#include <string>
#include <string_view>

#include "scene.h"

namespace tqhost {

// False with FormatHandlerBlock's message when the block cannot be written, or when the
// object is not an item of the scene.
bool SpliceHandlerBlock(std::string_view original, const Scene& scene, LWItemID object,
                        std::string& text, std::string& error);

}  // namespace tqhost
