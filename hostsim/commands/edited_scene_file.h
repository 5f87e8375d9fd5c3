// What edit and dialogs share from reading a scene to saving it.
//
// EditedScene: the scene read and held: the locks of the folder the edit writes into and of
// the working folder (the module writes default.tqo there), so that no other run edits or
// renders there meanwhile, and which file was read, so that a scene another program replaced
// meanwhile is not overwritten. Saving over a symbolic link writes the file it leads to, and
// the link stays, as editors do.
// The save is the file read with only the object's handler block rewritten
// (SpliceHandlerBlock), replacing what stood there only once the whole file is written;
// missing folders on the way are made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_status.h"
#include "folder_lock.h"
#include "scene.h"

namespace tqhost {

class EditedScene {
 public:
  // Where the edit of scenePath saves (savePath, absolute), through a link to its file. The
  // working folder is locked too unless workFolder is "".
  EditedScene(const std::string& scenePath, const std::string& savePath,
              const std::string& workFolder);

  // Locks the folders, then reads and parses the scene: 0, or the exit status with error
  // (1: a folder in use or the file unreadable, 2: not a scene). A folder where no lock can
  // be made is named in a note on stderr.
  int open(const char* command, std::string& error);

  const Scene& scene() const { return scene_; }
  Scene& scene() { return scene_; }

  // Saves with object's block rewritten. When the save replaces the scene read, only while
  // it is still that file: else "SCENE changed while it was being edited; nothing saved".
  bool save(LWItemID object, std::string& error) const;

  // "saved NAME", with " (through the link to TARGET)" when a link was written through.
  std::string savedLine(const std::string& shownName) const;

 private:
  std::string scenePath_, written_, linkText_, workFolder_;
  std::vector<std::unique_ptr<FolderLock>> locks_;
  Scene scene_;
  std::string original_;
  std::optional<FileStatus> read_;
  bool overScene_ = false;  // the save replaces the file read
};

}  // namespace tqhost
