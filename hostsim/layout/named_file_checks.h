// The kind of each file a run reads by a name its scene or working folder gives, checked
// without opening it: the Surface files of the blocks and the module's default.tqo and
// default.tgt. A FIFO would keep the module (or anyone reading it) waiting forever, a device
// may give anything or wait, and a folder or socket is no file to read, so the host refuses
// each of them before the module reads it.
#pragma once

#include <string>
#include <vector>

#include "host_warning.h"
#include "scene.h"

namespace tqhost {

// "a FIFO", "a device", "a folder" or "a socket"; "" for a regular file or none at all.
// Links are followed.
std::string SpecialFileKind(const std::string& path);

// A surface file a block names, as the module reads it: the value of a Surface line cut to
// its 127 characters, trailing blanks dropped; line is the scene's line (0 when unknown).
struct NamedSurface {
  std::string name;
  int line = 0;
};

// Every Surface line with a value in the carrying objects' blocks, in scene order, up to
// each block's End.
std::vector<NamedSurface> SceneSurfaceNames(const Scene& scene);

// Before the module starts: each Surface line of the blocks with a value (as the module reads
// it, cut to its 127 characters), at its line, and default.tqo and default.tgt of workFolder,
// where the module takes them all from. file appears in the findings only.
HostWarnings CheckNamedFileKinds(const Scene& scene, const std::string& file,
                                 const std::string& workFolder);

// Once the module has loaded the blocks (loaded[i], as it saves them): the surfaces its
// targets wear, so that those default.tgt gave count too.
HostWarnings CheckLoadedSurfaceKinds(const std::vector<std::vector<std::string>>& loaded,
                                     const std::string& file, const std::string& workFolder);

}  // namespace tqhost
