// Target settings files (".tgt"): one target's parameters and strike frames as keyword and
// value words. "default.tgt" in the current folder is read into every new TargetEntry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "target_entry.h"

namespace tq {

// The largest settings file read: its keywords, a surface path and 251 "Strike" lines take
// a few KiB; a larger file is treated as one that cannot be opened.
inline constexpr std::size_t kMaxTargetSettingsBytes = 64u << 10;

// Reads the file into entry, changing only the values it names; a missing file changes
// nothing. Keywords are compared exactly; unknown words are skipped; a value that is not a
// number ends the reading, keeping what was read before it. "Surface" takes the rest of its
// line (so paths with spaces survive), cut to 127 characters. "Strike" indices outside
// 0 ... 250 are skipped. Never throws.
void ReadTargetSettings(TargetEntry& entry, const std::string& fileName);
// The same reader over text already in memory.
void ReadTargetSettingsText(TargetEntry& entry, std::string_view text);

}  // namespace tq
