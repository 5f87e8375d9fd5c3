// WriteStrikeEnvelope: a strike-frame set as a LightWave envelope file ("LWEN", one
// channel): 1 on the frames from start to end where the target may be struck, 0 elsewhere,
// with a pair of keys around each run so the curve keeps its level. Frame 0 is never
// examined (a start of 0 counts as 1); frames without a bit (beyond 2007) count as never
// struck. A range whose start is not below its end gives an empty file. The file is
// replaced once complete; one that cannot be written is left alone, without a message.
#pragma once

#include <cstdint>
#include <string>

#include "target_entry.h"

namespace tq {

// The file's text, lines ended by '\n'.
std::string FormatStrikeEnvelope(const StrikeFrameSet& frames, std::uint32_t start,
                                 std::uint32_t end);
void WriteStrikeEnvelope(const StrikeFrameSet& frames, const std::string& fileName,
                         std::uint32_t start, std::uint32_t end);

}  // namespace tq
