// The scene file writer: the same format the parser reads (docs/scene-format.md), so that a
// scene survives being written and read again. Numbers are written in their shortest form
// that reads back to the same double. Handler blocks are written line for line as the module
// saved them, except that a "Target" line naming an item of the scene by its identifier is
// written as "  Target @NAME": identifiers follow the order of the items, so a scene saved
// after an item was removed still points its targets at the right items when read again.
#pragma once

#include <string>

#include "scene.h"

namespace tqhost {

// False with a message when the scene cannot be written in the format: an item name that is
// empty, has surrounding blanks or control characters, or a block line that has control
// characters or reads as the block's end marker (the message names the object, the line's
// key and its value).
bool FormatScene(const Scene& scene, std::string& text, std::string& error);

// One carrying object's block as FormatScene writes it, from its Plugin line to its EndPlugin
// line, each ended by '\n'.
bool FormatHandlerBlock(const Scene& scene, const SceneItem& item, std::string& text,
                        std::string& error);

// Formats and writes the file, replacing an old one only when complete.
bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error);

}  // namespace tqhost
