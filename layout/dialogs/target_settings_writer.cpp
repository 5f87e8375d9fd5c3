#include "dialogs/target_settings_writer.h"

#include "file_io.h"
#include "fixed_text.h"
#include "text_scanner.h"

namespace tq {

std::string FormatTargetSettings(const TargetEntry& entry) {
  const BoltParameters& p = entry.parameters;
  std::string out;
  out += "SegLen " + FormatGeneral6(p.SegLen) + "\n";
  out += "Twist " + FormatGeneral6(p.Twist) + "\n";
  out += "Branches " + std::to_string(p.Branches) + "\n";
  out += "BoltSeed " + std::to_string(p.BoltSeed) + "\n";
  out += "BranchSeed " + std::to_string(p.BranchSeed) + "\n";
  out += "Flags " + std::to_string(entry.Flags) + "\n";
  out += "StrikeRadius " + FormatGeneral6(entry.StrikeRadius) + "\n";
  out += "StrikeProbability " + FormatGeneral6(entry.StrikeProbability) + "\n";
  // A line break inside the path would turn its rest into keywords: the path ends there.
  std::string_view surface = FixedText(entry.Surface);
  surface = surface.substr(0, surface.find_first_of("\r\n"));
  out += "Surface ";
  out += surface;
  out += "\n";
  for (int i = 0; i < kStrikeFrameBytes; ++i) {
    const int value = entry.strikeFrames[std::size_t(i)];
    if (value != 0xFF) out += "Strike " + std::to_string(i) + " " + std::to_string(value) + "\n";
  }
  return out;
}

void WriteTargetSettings(const TargetEntry& entry, const std::string& fileName) {
  try {
    ReplaceFile(fileName, FormatTargetSettings(entry), FileMode::Text);
  } catch (...) {
    // Out of memory for the text: nothing is written, as for a file that cannot be made.
  }
}

}  // namespace tq
