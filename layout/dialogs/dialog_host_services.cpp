/*
 * Wraps calls into the host so that its raw pointers and fixed buffers stay in here and callers
 * get strings and plain values.
 */
#include "dialogs/dialog_host_services.h"

#include <cstring>

#include "layout_state.h"

namespace tq {

namespace {

// A transient service is looked up again for each use, and its pointer must not be stored.
void* LookUp(const BoltInstance& instance, const char* service) {
  if (!instance.module || !instance.module->hostGlobal) return nullptr;
  return instance.module->hostGlobal(service, LW_GLOBAL_TRANSIENT);
}

}  // namespace

std::string ItemName(const BoltInstance& instance, LWItemID item) {
  if (!instance.itemInfo || !instance.itemInfo->name) return {};
  const char* name = instance.itemInfo->name(item);
  return name ? std::string(name) : std::string();
}

SceneFrames LookUpSceneFrames(const BoltInstance& instance) {
  const auto* info = static_cast<const LWSceneInfo*>(LookUp(instance, LW_SCENE_INFO_NAME));
  SceneFrames frames;
  if (!info) return frames;
  frames.first = info->frameStart;
  frames.last = info->frameEnd;
  frames.step = info->frameStep;
  return frames;
}

std::optional<std::string> RequestFile(const BoltInstance& instance, const char* title,
                                       const char* filter, RequestFolder& folder) {
  auto* request = reinterpret_cast<LWFileRequestFunc*>(LookUp(instance, LW_FILE_REQUEST_NAME));
  // The first request starts in the current directory; later ones start from whatever path the
  // host left in folder.
  if (!folder.used) {
    std::strcpy(folder.path, ".");
    folder.used = true;
  }
  if (!request) return std::nullopt;
  char name[kFileRequestLength] = {};
  char fullName[kFileRequestLength] = {};
  // The buffer starts zeroed and at most kFileRequestLength - 1 characters are copied, so a long
  // filter is cut but still terminated.
  std::strncpy(name, filter, kFileRequestLength - 1);
  const std::int32_t chosen = request(title, name, folder.path, fullName, kFileRequestLength);
  // Whatever the host left, the buffers end inside their length.
  folder.path[kFileRequestLength - 1] = '\0';
  fullName[kFileRequestLength - 1] = '\0';
  if (!chosen || fullName[0] == '\0') return std::nullopt;
  return std::string(fullName);
}

}  // namespace tq
