// The host services the dialogs reach through their instance: item names, the scene's
// frame range and the host's file request. Each copes with a missing module, lookup
// function or service: names read as empty, the range as empty, the request as cancelled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bolt_instance.h"
#include "layout_module.h"

namespace tq {

std::string ItemName(const BoltInstance& instance, LWItemID item);

// The scene's frames as "LW Scene Info" gives them at the moment of the call. Without the
// service: first 0, last -1 (no frames) and step 1.
struct SceneFrames {
  std::int32_t first = 0;
  std::int32_t last = -1;
  std::int32_t step = 1;
};
SceneFrames LookUpSceneFrames(const BoltInstance& instance);

// Calls "File Request" with the title, a name buffer preset to filter, the folder's path
// (RequestFolder) and the length 80. The chosen full name, or nothing when the user cancelled or
// there is no service.
std::optional<std::string> RequestFile(const BoltInstance& instance, const char* title,
                                       const char* filter, RequestFolder& folder);

}  // namespace tq
