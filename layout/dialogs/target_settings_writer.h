// WriteTargetSettings: saves one target's parameters and strike frames as a target settings
// file (".tgt"), the form ReadTargetSettings reads: nine keyword lines (SegLen, Twist,
// Branches, BoltSeed, BranchSeed, Flags, StrikeRadius, StrikeProbability, Surface), reals in
// "%g" form, then a "Strike index value" line for every strike-frame byte that is not 255.
// The Surface line carries the whole path, spaces included, and nothing when there is none.
// The file is replaced only once written completely; a file that cannot be written is left
// as it was, without a message.
#pragma once

#include <string>

#include "target_entry.h"

namespace tq {

// The file's text, lines ended by '\n'.
std::string FormatTargetSettings(const TargetEntry& entry);
void WriteTargetSettings(const TargetEntry& entry, const std::string& fileName);

}  // namespace tq
