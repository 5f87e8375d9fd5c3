// Target settings file (".tgt", "default.tgt"): the reader over any text. Reading never leaves
// the Surface field without its terminator and never touches bytes outside the strike-frame
// set; reading the same text again over the result changes nothing, since the last
// occurrence of every keyword wins and the reading stops at the same place. What was read
// survives the writer: its file read into a new entry writes the same file again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "counting_sink.h"
#include "dialogs/target_settings_file.h"
#include "dialogs/target_settings_writer.h"

namespace {

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameEntry(const tq::TargetEntry& a, const tq::TargetEntry& b) {
  const tq::BoltParameters& p = a.parameters;
  const tq::BoltParameters& q = b.parameters;
  return SameBits(p.SegLen, q.SegLen) && SameBits(p.Twist, q.Twist) && p.Branches == q.Branches &&
         p.BoltSeed == q.BoltSeed && p.BranchSeed == q.BranchSeed &&
         p.SegmentLimit == q.SegmentLimit && p.MakeCurve == q.MakeCurve && a.Flags == b.Flags &&
         SameBits(a.StrikeRadius, b.StrikeRadius) &&
         SameBits(a.StrikeProbability, b.StrikeProbability) && a.item == b.item &&
         a.strikeFrames == b.strikeFrames &&
         std::memcmp(a.Surface, b.Surface, sizeof a.Surface) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tq::TargetEntry entry;
  entry.item = 0x10000001u;
  tq::ReadTargetSettingsText(entry, text);
  TQFUZZ_CHECK(std::memchr(entry.Surface, '\0', sizeof entry.Surface) != nullptr);
  TQFUZZ_CHECK(entry.item == 0x10000001u && entry.parameters.SegmentLimit == 0 &&
               entry.parameters.MakeCurve == 0 && entry.parameters.controlPoints.count() == 0);

  tq::TargetEntry again = entry;
  tq::ReadTargetSettingsText(again, text);
  TQFUZZ_CHECK(SameEntry(entry, again));

  const std::string written = tq::FormatTargetSettings(entry);
  tq::TargetEntry reread;
  reread.item = entry.item;
  tq::ReadTargetSettingsText(reread, written);
  TQFUZZ_CHECK(tq::FormatTargetSettings(reread) == written);
  return 0;
}
