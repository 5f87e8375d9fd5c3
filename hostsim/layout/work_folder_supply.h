// A working folder of its own (render --workdir DIR, not the folder the command started in)
// given what the module reads there before it is loaded: default.tqo, default.tgt and the
// surface files the scene's blocks name, each that DIR lacks (nothing at all at its name),
// copied from where a run without --workdir would read it: the folder the command started
// in, else the scene file's own folder. Copied, never linked, as the module writes
// default.tqo back; created whole and exclusively (never through a link, never over
// anything), read within its bound, with the folders on the way made inside DIR only (a link
// on the way is not followed). A name that is absolute or climbs out with ".." is never
// copied: it would be written outside DIR. A file DIR holds already that differs from its
// source is warned of, as the module reads DIR's.
#pragma once

#include <string>
#include <vector>

#include "host_warning.h"
#include "scene.h"

namespace tqhost {

// The folders involved: absolute paths for the work, and each as the user would name it
// (relative to the folder the command started in) for the messages.
struct SupplyFolders {
  std::string work, workShown;
  std::string start;  // shown as "."
  std::string scene, sceneShown;
};

struct SuppliedFile {
  std::string name;   // relative to the working folder
  std::string from;   // absolute
  std::string shown;  // the source folder as shown
  std::string bytes;
};

struct WorkFolderSupply {
  std::vector<SuppliedFile> copies;
  HostWarnings warnings;  // files that differ, or that cannot be copied
};

// Looks only: what to copy (read already), and the warnings.
WorkFolderSupply PlanWorkFolderSupply(const Scene& scene, const SupplyFolders& folders);

// Puts the planned copies in place; false with the file and the reason at the first that
// fails (one that appeared meanwhile included: it is left as it is).
bool SupplyWorkFolder(const WorkFolderSupply& supply, const SupplyFolders& folders,
                      std::string& error);

// "copied into DIR from .: default.tqo, examples/surfaces/blue.srf", each source folder
// with its files; "" when nothing is copied.
std::string SupplyNote(const WorkFolderSupply& supply, const SupplyFolders& folders);

}  // namespace tqhost
