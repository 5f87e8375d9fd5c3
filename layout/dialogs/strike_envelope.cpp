#include "dialogs/strike_envelope.h"

#include <algorithm>

#include "dialogs/strike_frame_bits.h"
#include "file_io.h"

namespace tq {

namespace {

// Calls step(f, bit) for the frames from start to end where the bit may differ from the
// frame before: every frame with a bit, and the first frame past them (always clear), so a
// range reaching far beyond the set costs no more than the set itself.
template <class Step>
void ForEachFrame(const StrikeFrameSet& frames, std::uint64_t start, std::uint64_t end,
                  Step&& step) {
  const std::uint64_t stop = std::min<std::uint64_t>(end, kStrikeFrameCount);
  for (std::uint64_t f = start; f <= stop; ++f) step(f, StrikeBit(frames, std::int64_t(f)));
}

void AddKey(std::string& out, int value, std::uint64_t frame) {
  out += std::to_string(value) + "\n" + std::to_string(frame) + " 1 0 0 0\n";
}

}  // namespace

std::string FormatStrikeEnvelope(const StrikeFrameSet& frames, std::uint32_t start32,
                                 std::uint32_t end32) {
  if (start32 >= end32) return {};
  const std::uint64_t start = start32 == 0 ? 1 : start32;
  const std::uint64_t end = end32;
  const bool endSet = StrikeBit(frames, std::int64_t(end));

  std::uint64_t keys = 1;
  int prev = 0;
  std::uint64_t last = 0;
  ForEachFrame(frames, start, end, [&](std::uint64_t f, bool bit) {
    if (int(bit) == prev) return;
    keys += (f - last != 1) ? 2 : 1;
    prev = bit;
    last = f;
  });
  if (endSet) keys += last != end ? 2 : 1;

  std::string out = "LWEN\n1\n1\n" + std::to_string(keys) + "\n0\n0 1 0 0 0\n";
  prev = 0;
  last = 0;
  ForEachFrame(frames, start, end, [&](std::uint64_t f, bool bit) {
    if (int(bit) == prev) return;
    if (f - last != 1) AddKey(out, prev, f - 1);
    AddKey(out, bit, f);
    last = f;
    prev = bit;
  });
  if (endSet) {
    if (last != end) AddKey(out, 1, end);
    AddKey(out, 0, end + 1);
  }
  return out;
}

void WriteStrikeEnvelope(const StrikeFrameSet& frames, const std::string& fileName,
                         std::uint32_t start, std::uint32_t end) {
  try {
    ReplaceFile(fileName, FormatStrikeEnvelope(frames, start, end), FileMode::Text);
  } catch (...) {
    // Out of memory for the text: nothing is written.
  }
}

}  // namespace tq
