// FlushFiles: the files of a run put on disk together at its end, with their folders' entries,
// instead of one by one as they are written. On Linux each file system holding them is flushed
// whole with one call, which puts their data and their folders' entries on disk with the rest.
#pragma once

#include <string>
#include <vector>

namespace tqhost {

// False with the first file that could not be flushed and the system's reason.
bool FlushFiles(const std::vector<std::string>& paths, std::string& error);

}  // namespace tqhost
