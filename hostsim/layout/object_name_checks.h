// The object file name of each carrying object's block (its "Name") checked against where the
// module writes it: the module replaces the file of that name, taken from the working folder,
// on every frame it strikes. A name that is absolute or climbs out with ".." would replace a
// file outside the working folder, and one that names a file of the run itself (its frame
// files, in the output folder wherever it is, the module's default.tqo and default.tgt, the
// folder's lock, the scene, a report) would replace that file. The module takes any name;
// the host refuses these before anything runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_warning.h"
#include "scene.h"

namespace tqhost {

// The files of a run a Name must not replace, besides those every run has in the working
// folder (default.tqo, default.tgt, the lock file).
struct RunFiles {
  std::string workFolder;          // absolute
  std::string outFolder;           // absolute: where the frame files go ("" for none)
  std::vector<std::string> stems;  // the carriers' frame file stems (OutputStems)
  bool previews = false;           // preview.<frame>.svg and index.html go there too
  std::vector<std::string> files;  // absolute: the scene, --save-scene, --report ...
};

// Whether name, taken from the working folder, leaves it: absolute or with a ".." part; with
// windowsPaths also with a drive ("C:x", "C:\x") or with '\' as a separator.
bool NameLeavesFolder(std::string_view name, bool windowsPaths);
// The same with this platform's paths.
bool NameLeavesFolder(std::string_view name);

// One finding per carrying object whose Name (the one the module keeps: the last with a
// value before End, cut to its 19 characters) leaves the working folder or names one of
// run's files, at the line of that Name. "Name 'N' leaves the working folder", or "Name 'N'
// is WHAT: ...". file appears in the findings only. On Windows a Name that names a device
// (windows_device_names.h) is refused too: "Name 'N' names a Windows device, not a file".
HostWarnings CheckObjectFileNames(const Scene& scene, const std::string& file, const RunFiles& run);

// "FILE:LINE: MESSAGE": a finding that refuses the scene.
std::string FormatRefusal(const HostWarning& finding);

}  // namespace tqhost
