#include "scene_block.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "fixed_text.h"
#include "text_scanner.h"

namespace tq {

namespace {

std::string Hex(std::uint32_t value) {
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
  for (char* c = buf; c < end; ++c)
    if (*c >= 'a' && *c <= 'f') *c = char(*c - 'a' + 'A');
  return std::string(buf, end);
}

class LineWriter {
 public:
  explicit LineWriter(const LWSaveState& state) : state_(state) {}
  void operator()(const std::string& line) const {
    state_.write(state_.writeData, line.c_str(), std::int32_t(line.size()));
  }

 private:
  const LWSaveState& state_;
};

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Nothing after the key leaves the member; a value that is not a number makes it 0.
void ReadIntMember(TextScanner& scanner, std::int32_t& member) {
  TextScanner probe = scanner;
  std::string word;
  if (!probe.readWord(word)) return;
  std::int32_t value = 0;
  member = scanner.readInt(value) ? value : 0;
}

// Nothing, or a value that is not a number, leaves the member.
void ReadRealMember(TextScanner& scanner, double& member) {
  double value = 0.0;
  if (scanner.readReal(value)) member = value;
}

// Cut to the field first, then trimmed: a saved line cannot carry trailing blanks, so a cut
// that ends in blanks would make the member differ after the next save and load.
template <std::size_t N>
void ReadTextMember(TextScanner& scanner, char (&member)[N]) {
  const std::string_view text = TrimTrailingBlanks(scanner.restOfLine().substr(0, N - 1));
  if (!text.empty()) SetFixedText(member, text);
}

// An item identifier: unsigned 32-bit, also accepting the negative form a signed writer
// would give. False when there is no number or it does not fit 32 bits.
bool ReadItem(TextScanner& scanner, LWItemID& item) {
  std::int64_t value = 0;
  if (!scanner.readLong(value)) return false;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
    return false;
  item = LWItemID(std::uint32_t(value));
  return true;
}

void ApplyTargetKey(const std::string& key, TextScanner& scanner, TargetEntry& target) {
  BoltParameters& p = target.parameters;
  if (key == "SegLen")
    ReadRealMember(scanner, p.SegLen);
  else if (key == "Twist")
    ReadRealMember(scanner, p.Twist);
  else if (key == "StrikeRadius")
    ReadRealMember(scanner, target.StrikeRadius);
  else if (key == "StrikeProbability")
    ReadRealMember(scanner, target.StrikeProbability);
  else if (key == "Branches")
    ReadIntMember(scanner, p.Branches);
  else if (key == "BoltSeed")
    ReadIntMember(scanner, p.BoltSeed);
  else if (key == "BranchSeed")
    ReadIntMember(scanner, p.BranchSeed);
  else if (key == "Flags")
    ReadIntMember(scanner, target.Flags);
  else if (key == "Surface")
    ReadTextMember(scanner, target.Surface);
  else if (key == "Strike") {
    std::int32_t index = 0;
    if (!scanner.readInt(index) || index < 0 || index >= kStrikeFrameBytes) return;
    std::int32_t value = 0;
    TextScanner probe = scanner;
    std::string word;
    if (!probe.readWord(word)) return;  // no value on the line
    if (!scanner.readInt(value)) value = 0;
    target.strikeFrames[std::size_t(index)] = std::uint8_t(value & 0xFF);
  }
}

}  // namespace

void SaveInstance(const BoltInstance& instance, const LWSaveState& state) {
  if (state.ioMode != LW_IO_TEXT || !state.write) return;
  const LineWriter put(state);
  put("Version 1");
  put("StrikeMode " + std::to_string(instance.StrikeMode));
  put("Name " + std::string(FixedText(instance.Name)));
  // Last to first: loading puts each target at the front, so the loaded list has the
  // instance's order (One Target picks by position; a reopened scene must strike the same).
  for (auto it = instance.targets.rbegin(); it != instance.targets.rend(); ++it) {
    const TargetPtr& target = *it;
    const BoltParameters& p = target->parameters;
    put("  Target 0x" + Hex(target->item));
    put("    SegLen " + FormatFixed6(p.SegLen));
    put("    Twist " + FormatFixed6(p.Twist));
    put("    Branches " + std::to_string(p.Branches));
    put("    BoltSeed " + std::to_string(p.BoltSeed));
    put("    BranchSeed " + std::to_string(p.BranchSeed));
    put("    Flags " + std::to_string(target->Flags));
    put("    StrikeRadius " + FormatFixed6(target->StrikeRadius));
    put("    StrikeProbability " + FormatFixed6(target->StrikeProbability));
    put("    Surface " + std::string(FixedText(target->Surface)));
    for (int i = 0; i < kStrikeFrameBytes; ++i) {
      const std::uint8_t byte = target->strikeFrames[std::size_t(i)];
      if (byte != 0xFF) put("    Strike " + std::to_string(i) + " " + std::to_string(byte));
    }
  }
  put("End");
}

void LoadInstance(BoltInstance& instance, const LWLoadState& state) {
  if (state.ioMode != LW_IO_TEXT || !state.read) return;
  std::array<char, kSceneLineCapacity + 1> buffer{};
  TargetEntry* current = nullptr;
  std::string key;
  for (;;) {
    buffer.fill('\0');
    const std::int32_t length = state.read(state.readData, buffer.data(), kSceneLineCapacity);
    if (length == -1) return;
    if (length <= 0) continue;
    // Never trust the reported length beyond the buffer or past a terminator.
    std::size_t n = std::size_t(length < kSceneLineCapacity ? length : kSceneLineCapacity);
    if (const void* zero = std::memchr(buffer.data(), 0, n))
      n = std::size_t(static_cast<const char*>(zero) - buffer.data());
    TextScanner scanner(std::string_view(buffer.data(), n));
    if (!scanner.readWord(key)) continue;
    if (key == "End") return;
    if (key == "Version") {
      std::int32_t version = 0;
      (void)scanner.readInt(version);
    } else if (key == "StrikeMode") {
      ReadIntMember(scanner, instance.StrikeMode);
    } else if (key == "Name") {
      ReadTextMember(scanner, instance.Name);
    } else if (key == "Target") {
      LWItemID item = LW_NULL_ITEM;
      current = nullptr;
      if (!ReadItem(scanner, item) || instance.targets.size() >= kMaxTargets) continue;
      TargetPtr entry = NewTargetEntry(item);
      current = entry.get();
      PushTarget(instance, std::move(entry));
    } else if (current) {
      ApplyTargetKey(key, scanner, *current);
    }
  }
}

}  // namespace tq
