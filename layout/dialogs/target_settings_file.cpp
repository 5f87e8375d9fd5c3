#include "dialogs/target_settings_file.h"

#include <cstdint>

#include "file_io.h"
#include "fixed_text.h"
#include "text_scanner.h"

namespace tq {

namespace {

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

void ReadTargetSettingsText(TargetEntry& entry, std::string_view text) {
  TextScanner scanner(text);
  std::string word;
  BoltParameters& p = entry.parameters;
  // Each branch returns when its value cannot be read: the reading ends there for good.
  while (scanner.readWord(word)) {
    double* real = nullptr;
    std::int32_t* integer = nullptr;
    if (word == "SegLen")
      real = &p.SegLen;
    else if (word == "Twist")
      real = &p.Twist;
    else if (word == "StrikeRadius")
      real = &entry.StrikeRadius;
    else if (word == "StrikeProbability")
      real = &entry.StrikeProbability;
    else if (word == "Branches")
      integer = &p.Branches;
    else if (word == "BoltSeed")
      integer = &p.BoltSeed;
    else if (word == "BranchSeed")
      integer = &p.BranchSeed;
    else if (word == "Flags")
      integer = &entry.Flags;

    if (real) {
      double value = 0.0;
      if (!scanner.readReal(value)) return;
      *real = value;
    } else if (integer) {
      std::int32_t value = 0;
      if (!scanner.readInt(value)) return;
      *integer = value;
    } else if (word == "Surface") {
      // The writer puts the whole path on the keyword's line, spaces and all, and nothing
      // after it when there is no surface. The field ends at a zero byte and holds 127
      // characters: cut to both before trimming, so that no blanks stay at the end that the
      // next save and load would drop.
      std::string_view path = scanner.restOfLine();
      path = path.substr(0, path.find('\0')).substr(0, kSurfaceCapacity - 1);
      SetFixedText(entry.Surface, TrimTrailingBlanks(path));
    } else if (word == "Strike") {
      std::int32_t index = 0;
      std::int32_t value = 0;
      if (!scanner.readInt(index) || !scanner.readInt(value)) return;
      if (index >= 0 && index < kStrikeFrameBytes)
        entry.strikeFrames[std::size_t(index)] = std::uint8_t(value & 0xFF);
    }
  }
}

void ReadTargetSettings(TargetEntry& entry, const std::string& fileName) {
  try {
    std::string text;
    if (!ReadWholeFile(fileName, text, kMaxTargetSettingsBytes)) return;
    ReadTargetSettingsText(entry, text);
  } catch (...) {
    // Out of memory for the file's text: the entry keeps what it had.
  }
}

}  // namespace tq
