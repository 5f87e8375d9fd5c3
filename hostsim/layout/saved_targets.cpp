/*
 * Reads a block's lines back into target records and tells whether a target may be struck on a
 * frame. SavedTargets opens a record at each "Target" line and lets ReadTargetLine fill the newest
 * one from the lines after it; lines before the first "Target" are passed over. What a block does
 * not give keeps the record's defaults.
 */
#include "saved_targets.h"

#include "text_scanner.h"

namespace tqhost {

bool SavedTarget::mayStrike(std::int32_t frame) const {
  // The range test must come first, as the frame picks the byte: frame 13 is bit 5 of byte 1.
  if (frame < 0 || frame >= kStrikeFrameCount) return false;
  return (strikeFrames[std::size_t(frame / 8)] >> (frame % 8)) & 1u;
}

namespace {

// The text the module saved after "Surface ", blanks included.
bool HoldsSurfaceText(const std::string& line) {
  constexpr std::string_view kKey = "Surface ";
  // The raw line is searched so that blanks count: "Surface" with two blanks after it holds text,
  // with one blank it holds none.
  const std::size_t at = line.find(kKey);
  return at != std::string::npos && line.size() > at + kKey.size();
}

// The values of a target's lines other than "Target"; the rest are of no concern here.
void ReadTargetLine(const std::string& line, const std::string& key, tq::TextScanner& scanner,
                    SavedTarget& target) {
  std::int64_t value = 0;
  if (key == "Surface") {
    target.setsSurface = HoldsSurfaceText(line);
    std::string_view rest = scanner.restOfLine();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    target.surface = std::string(rest);
  } else if (key == "BoltSeed" && scanner.readLong(value)) {
    target.boltSeed = std::int32_t(value);
  } else if (key == "BranchSeed" && scanner.readLong(value)) {
    target.branchSeed = std::int32_t(value);
  } else if (key == "Strike" && scanner.readLong(value) && value >= 0 &&
             value < kStrikeFrameBytes) {
    // The first number is the byte, the second its bits: "Strike 1 32" leaves only frame 13 on
    // among frames 8 to 15.
    std::int64_t bits = 0;
    if (scanner.readLong(bits)) target.strikeFrames[std::size_t(value)] = std::uint8_t(bits);
  }
}

}  // namespace

std::vector<SavedTarget> SavedTargets(const std::vector<std::string>& block) {
  std::vector<SavedTarget> out;
  for (const std::string& line : block) {
    tq::TextScanner scanner(line);
    std::string key;
    if (!scanner.readWord(key)) continue;
    if (key == "Target") {
      std::int64_t item = 0;
      out.emplace_back();
      out.back().item = scanner.readLong(item) ? LWItemID(std::uint32_t(item)) : LW_NULL_ITEM;
    } else if (!out.empty()) {
      ReadTargetLine(line, key, scanner, out.back());
    }
  }
  return out;
}

}  // namespace tqhost
