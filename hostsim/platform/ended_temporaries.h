// RemoveEndedTemporaries: takes from a folder the temporary files (file_io.h's form,
// ".tq-new-PPPPPPPP-NNNNNNNN") that writers killed midway left. Only a regular file of exactly
// that form whose process has ended is removed, never through a link, and not while a writer
// still holds it (POSIX: its lock, which a writer in a process this one cannot see holds too;
// Windows: it is open, and an open file cannot be deleted). A run calls it only on folders it
// has locked.
#pragma once

#include <cstddef>
#include <string>

namespace tqhost {

// How many were removed; 0 when the folder cannot be listed.
std::size_t RemoveEndedTemporaries(const std::string& folder);

}  // namespace tqhost
