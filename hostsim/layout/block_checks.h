// The checks of the handler blocks of a parsed scene, driven by the key table of
// block_keys.h: an unknown key, a value that is not (all) a number, a value outside the
// dialogs' range, a Target that names no item, a per-target key without a target, a key given
// twice, and lines after End. One warning per finding, at its file line; nothing is changed.
//
// It also tells, per carrying object, which lines started the module's targets, so that the
// checks made after loading (surface_checks.h) can point at them.
#pragma once

#include <string>
#include <vector>

#include "host_warning.h"
#include "scene.h"

namespace tqhost {

struct BlockTargets {
  LWItemID object = LW_NULL_ITEM;
  std::vector<int> targetLines;   // each Target line that starts a target, in file order
  std::vector<int> surfaceLines;  // that target's last Surface line with a value, or 0
};

struct BlockCheck {
  HostWarnings warnings;
  std::vector<BlockTargets> objects;  // the carrying objects, in scene order
};

// file appears in the warnings only.
BlockCheck CheckBlocks(const Scene& scene, const std::string& file);

}  // namespace tqhost
