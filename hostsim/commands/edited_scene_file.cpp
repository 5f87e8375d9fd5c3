#include "edited_scene_file.h"

#include "file_io.h"
#include "make_folders.h"
#include "scene_block_splice.h"

namespace tqhost {

bool SaveEditedScene(const std::string& path, std::string_view original, const Scene& scene,
                     LWItemID object, std::string& error) {
  if (!MakeParentFolders(path, error)) return false;
  std::string text;
  if (!SpliceHandlerBlock(original, scene, object, text, error)) {
    error = path + ": not saved: " + error;
    return false;
  }
  // Binary: the kept bytes keep their own line endings, and the new lines took theirs.
  std::string why;
  if (!tq::ReplaceFile(path, text, tq::FileMode::Binary, why)) {
    error = path + ": cannot write the scene file (" + why + "; the file that stood there is kept)";
    return false;
  }
  return true;
}

}  // namespace tqhost
