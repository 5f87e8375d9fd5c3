#include "edited_scene_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "command_failure.h"
#include "file_io.h"
#include "make_folders.h"
#include "scene_block_splice.h"
#include "scene_parser.h"

namespace tqhost {

namespace {

namespace fs = std::filesystem;

// How long an edit waits for another run to leave a folder it needs, as a render does.
constexpr std::chrono::milliseconds kLockPatience{2000};

// The same file or folder, where both stand.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// False with a message naming the file, or the object, key and value that cannot be written.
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

}  // namespace

EditedScene::EditedScene(const std::string& scenePath, const std::string& savePath,
                         const std::string& workFolder)
    : scenePath_(scenePath), written_(savePath), workFolder_(workFolder) {
  std::error_code ec;
  if (fs::is_symlink(savePath, ec)) {
    const fs::path target = fs::canonical(savePath, ec);
    if (!ec) {
      written_ = target.string();
      linkText_ = fs::read_symlink(savePath, ec).string();
    }
  }
  overScene_ = SameFile(scenePath, written_);
}

int EditedScene::open(const char* command, std::string& error) {
  if (!MakeParentFolders(written_, error)) return 1;
  std::vector<std::string> folders = {fs::path(written_).parent_path().string()};
  // A working folder that is missing is named when the command tries to enter it.
  std::error_code ec;
  if (!workFolder_.empty() && fs::is_directory(workFolder_, ec) &&
      !SameFile(workFolder_, folders.front()))
    folders.push_back(workFolder_);
  // One order for every run, so that two edits never each hold what the other waits for.
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    locks_.push_back(std::make_unique<FolderLock>(folder, kLockPatience));
    const FolderLock& lock = *locks_.back();
    if (lock.state() == FolderLock::State::InUse) {
      error = lock.message() + "; nothing saved";
      return 1;
    }
    if (lock.state() == FolderLock::State::Unavailable)
      std::fprintf(stderr, "thunderquill %s: note: %s; runs sharing it are not kept apart\n",
                   command, lock.message().c_str());
  }
  if (const int status = SceneLoadStatus(LoadSceneFile(scenePath_, scene_, original_, error)))
    return status;
  if (!overScene_) return 0;
  std::string bytes, why;
  read_ = ReadFileWithStatus(written_, bytes, kMaxSceneBytes, why);
  if (!read_ || bytes != original_) {
    error = scenePath_ + " changed while it was being read; nothing saved";
    return 1;
  }
  return 0;
}

bool EditedScene::save(LWItemID object, std::string& error) const {
  if (overScene_) {
    std::string bytes, why;
    const std::optional<FileStatus> now = ReadFileWithStatus(written_, bytes, kMaxSceneBytes, why);
    if (!now || !now->sameFileAs(*read_) || bytes != original_) {
      error = scenePath_ + " changed while it was being edited; nothing saved";
      return false;
    }
  }
  return SaveEditedScene(written_, original_, scene_, object, error);
}

std::string EditedScene::savedLine(const std::string& shownName) const {
  if (linkText_.empty()) return "saved " + shownName;
  return "saved " + shownName + " (through the link to " + linkText_ + ")";
}

}  // namespace tqhost
