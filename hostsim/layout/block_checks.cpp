/*
 * Goes through the plug-in block of each scene object that has one and warns where the module
 * would ignore, change or misread a line. CheckBlocks gives every such object a fresh
 * BlockChecker, whose check() takes the first word of a line, looks up its BlockKey and hands the
 * scanner, now just past the key, to the reader for that kind of value. The current line, whether
 * a target is open and the keys already seen carry over from line to line, so lines must be
 * checked in block order. Problems only add warnings, and the targets found are still returned.
 */
#include "block_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>

#include "block_keys.h"
#include "closest_name.h"
#include "text_scanner.h"

namespace tqhost {

namespace {

// The module keeps at most this many targets per instance.
constexpr std::size_t kMaxTargets = 65535;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Scene lines a user may have put inside the block by mistake.
constexpr const char* kSceneWords[] = {"Key",       "Object",    "Light",
                                       "Camera",    "Bone",      "FirstFrame",
                                       "LastFrame", "FrameStep", "FramesPerSecond"};

// A known key the user may have meant, or "".
std::string Suggestion(std::string_view key) {
  // An exact scene word is answered before the search for a near name, since it is spelled
  // correctly and only stands in the wrong place.
  for (const char* word : kSceneWords)
    if (key == word) return "a scene line: it goes outside the plug-in block";
  std::vector<std::string> names;
  for (const BlockKey& k : BlockKeys()) names.push_back(k.key);
  names.insert(names.end(), std::begin(kSceneWords), std::end(kSceneWords));
  const std::string best = ClosestName(std::string(key), names);
  if (best.empty()) return "";
  const bool scene =
      std::find(std::begin(kSceneWords), std::end(kSceneWords), best) != std::end(kSceneWords);
  // Reached with a near match only, so equal lower-case forms mean that nothing but the letter
  // case is wrong. A scene word is left to the last message, which also says where it belongs.
  if (!scene && Lower(best) == Lower(key))
    return "keys are case-sensitive: did you mean '" + best + "'?";
  return "did you mean '" + best + "'?" +
         (scene ? " scene lines go outside the plug-in block" : "");
}

std::string_view TrimTrailing(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Serves one object: instanceKeys_ is never cleared, so a second block checked with the same
// instance would be told of repeats from the first. The scene, file name and warning list are held
// by reference and must outlive it.
class BlockChecker {
 public:
  BlockChecker(const Scene& scene, const std::string& file, HostWarnings& out)
      : scene_(scene), file_(file), out_(out) {}

  BlockTargets check(const SceneItem& item) {
    BlockTargets result;
    result.object = item.id;
    int endLine = 0;
    int firstAfterEnd = 0;
    std::size_t afterEnd = 0;
    for (std::size_t i = 0; i < item.handlerBlock.size(); ++i) {
      line_ = i < item.handlerBlockLines.size() ? item.handlerBlockLines[i] : 0;
      tq::TextScanner scanner(item.handlerBlock[i]);
      std::string key;
      if (!scanner.readWord(key)) continue;
      // Lines after End are counted, not examined, so that they give one warning in all. Blank
      // lines have already been skipped and do not count, but lines starting with '#' do.
      if (endLine) {
        if (afterEnd++ == 0) firstAfterEnd = line_;
        continue;
      }
      if (key.front() == '#') continue;  // a comment: the module skips it as an unknown key
      const BlockKey* k = FindBlockKey(key);
      if (!k) {
        const std::string hint = Suggestion(key);
        warn("unknown key '" + key + "': the module ignores the line" +
             (hint.empty() ? "" : " (" + hint + ")"));
        continue;
      }
      if (k->value == BlockValue::None) {
        endLine = line_;
        extraWords(scanner, *k);
        continue;
      }
      // Comes before repeated(), so a line that the module ignores is not remembered as an earlier
      // value of its key.
      if (k->scope == BlockScope::Target && !haveTarget_) {
        warn("'" + key +
             "' belongs to a target, but no Target line before it started one: "
             "the module ignores it");
        continue;
      }
      repeated(*k);
      switch (k->value) {
        case BlockValue::Integer:
          integer(scanner, *k);
          break;
        case BlockValue::Real:
          real(scanner, *k);
          break;
        case BlockValue::Text:
          text(scanner, *k, result);
          break;
        case BlockValue::Item:
          target(scanner, result);
          break;
        case BlockValue::StrikeByte:
          strikeByte(scanner, *k);
          break;
        case BlockValue::None:
          break;
      }
    }
    if (afterEnd > 0) {
      line_ = firstAfterEnd;
      warn("the module stops reading at End (line " + std::to_string(endLine) + "): this line" +
           (afterEnd > 1 ? " and the " + std::to_string(afterEnd - 1) + " after it are" : " is") +
           " ignored");
    }
    return result;
  }

 private:
  void warn(const std::string& message) { out_.push_back({file_, line_, message, false}); }

  // A key given twice for the same target (or instance): the later value counts.
  void repeated(const BlockKey& k) {
    // These two may come many times in a block: every Target line starts another target, and every
    // strike line names its own byte.
    if (k.value == BlockValue::Item || k.value == BlockValue::StrikeByte) return;
    auto& seen = k.scope == BlockScope::Target ? targetKeys_ : instanceKeys_;
    // emplace leaves an existing entry alone and returns it, so at->second still holds the earlier
    // line when the message is made.
    const auto [at, fresh] = seen.emplace(k.key, line_);
    if (fresh) return;
    warn(std::string("'") + k.key + "' is given again for this " +
         (k.scope == BlockScope::Target ? "target" : "object") +
         ": the module uses this value, not the one on line " + std::to_string(at->second));
    // Moves on to this line, so a third use of the key names the second and not the first.
    at->second = line_;
  }

  void range(const BlockKey& k, double value, const std::string& written) {
    // A key without an outside text has no range to check. Both bounds are themselves allowed.
    if (!k.outside || (k.low <= value && value <= k.high)) return;
    warn(std::string(k.key) + " " + written + " is outside " + k.range + ": " + k.outside);
  }

  // Call this once the value has been read: whatever the scanner has left, apart from trailing
  // blanks, counts as extra.
  void extraWords(tq::TextScanner& scanner, const BlockKey& k) {
    const std::string_view rest = TrimTrailing(scanner.restOfLine());
    if (!rest.empty())
      warn("'" + std::string(rest) + "' after " +
           (k.value == BlockValue::None ? std::string(k.key)
                                        : std::string("the value of ") + k.key) +
           ": the module ignores it");
  }

  // The next word read as the module reads an integer; false when there is none. A word
  // that is not a number reads as 0.
  bool readInteger(tq::TextScanner& scanner, const BlockKey& k, std::int64_t& value,
                   std::string& word) {
    if (!scanner.readWord(word)) return false;
    // A scanner over the word alone keeps the number from running into the next word, and what it
    // leaves is the word's own tail: "12abc" reads as 12 and leaves "abc".
    tq::TextScanner number(word);
    value = 0;
    if (!number.readLong(value)) {
      warn("'" + word + "' is not a number: the module takes " +
           (k.value == BlockValue::StrikeByte ? std::string("0, switching off those eight frames")
                                              : std::string(k.key) + " 0"));
      // True although nothing was parsed, because the module does take a value here, 0, and the
      // caller must go on to check it.
      return true;
    }
    if (!number.atEnd())
      warn("'" + word + "' is not all a number: the module reads " + std::to_string(value) +
           " and ignores '" + std::string(number.restOfLine()) + "'");
    // Steps over a sign to find the first digit. "010" and "-010" are reported as octal, 8 and -8,
    // while a lone "0" and hexadecimal such as "0x1F" pass.
    const std::size_t digits = (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (word.size() > digits + 1 && word[digits] == '0' && word[digits + 1] != 'x' &&
        word[digits + 1] != 'X')
      warn("'" + word +
           "' starts with 0, so the module reads it as octal: " + std::to_string(value));
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (value < lo || value > hi) {
      // The value was read in 64 bits so that the overflow shows here; 5000000000 becomes
      // 2147483647.
      value = value < lo ? lo : hi;
      warn("'" + word + "' does not fit 32 bits: the module takes " + std::to_string(value));
    }
    return true;
  }

  void integer(tq::TextScanner& scanner, const BlockKey& k) {
    std::int64_t value = 0;
    std::string word;
    if (!readInteger(scanner, k, value, word)) {
      warn(std::string(k.key) + " has no value: the module leaves it as it was");
      return;
    }
    // Tests the value after any clamping to 32 bits, but quotes the word as it was written.
    range(k, double(value), word);
    extraWords(scanner, k);
  }

  void real(tq::TextScanner& scanner, const BlockKey& k) {
    std::string word;
    if (!scanner.readWord(word)) {
      warn(std::string(k.key) + " has no value: the module leaves it as it was");
      return;
    }
    tq::TextScanner number(word);
    double value = 0.0;
    // Unlike an integer, a word that is no number sets nothing here, so there is no value to test
    // against the range.
    if (!number.readReal(value)) {
      warn("'" + word + "' is not a number: the module leaves " + k.key + " as it was");
      extraWords(scanner, k);
      return;
    }
    if (!number.atEnd())
      warn("'" + word + "' is not all a number: the module reads " + tq::FormatGeneral6(value) +
           " and ignores '" + std::string(number.restOfLine()) + "'");
    range(k, value, word);
    extraWords(scanner, k);
  }

  void text(tq::TextScanner& scanner, const BlockKey& k, BlockTargets& result) {
    const std::string_view value = TrimTrailing(scanner.restOfLine());
    const bool surface = k.scope == BlockScope::Target;
    if (value.empty()) {
      // The module saves an empty Surface this way; it keeps what the target had.
      if (!surface) warn(std::string(k.key) + " has no value: the module leaves it as it was");
      return;
    }
    // The cut can fall just after a space, so the kept part is trimmed again before it is quoted.
    if (value.size() > k.textLimit)
      warn(std::string(k.key) + " is longer than " + std::to_string(k.textLimit) +
           " characters: the module keeps only '" +
           std::string(TrimTrailing(value.substr(0, k.textLimit))) + "'");
    // check() lets target keys through only while a target is open, so back() is the current
    // target's entry. A later line overwrites it, as the later value counts.
    if (surface && !result.surfaceLines.empty()) result.surfaceLines.back() = line_;
  }

  void target(tq::TextScanner& scanner, BlockTargets& result) {
    // Closed before the new number is looked at: if this Target is refused, the lines below it are
    // reported as ignored rather than credited to the target before.
    haveTarget_ = false;
    targetKeys_.clear();
    std::int64_t value = 0;
    std::string word;
    // A copy from before the read, so the word can still be quoted whole if reading the number
    // fails.
    tq::TextScanner probe = scanner;
    const bool number = scanner.readLong(value);
    // Takes signed and unsigned spellings of the same 32 bits: -1 and 4294967295 both become item
    // 0xFFFFFFFF.
    if (!number || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::int64_t(std::numeric_limits<std::uint32_t>::max())) {
      (void)probe.readWord(word);
      warn((word.empty() ? std::string("Target without an item number")
                         : "Target '" + word + "' is not a 32-bit item number") +
           ": the module starts no target and ignores the target lines up to the next Target");
      return;
    }
    if (result.targetLines.size() >= kMaxTargets) {
      warn("more than " + std::to_string(kMaxTargets) +
           " targets: the module ignores this one and its lines");
      return;
    }
    const auto item = LWItemID(std::uint32_t(value));
    // An unknown item gets a warning but still opens a target, since the module starts one too;
    // its lines are checked as usual.
    if (!scene_.find(item)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", unsigned(item));
      warn(std::string("Target ") + hex +
           " names no item of the scene: the module strikes it at the world origin until it "
           "drops it (the first object evaluated drops it at once)");
    }
    haveTarget_ = true;
    result.targetLines.push_back(line_);
    // The two lists grow together, so an index means the same target in both; 0 stays where no
    // surface name is given.
    result.surfaceLines.push_back(0);
    // Dereferenced without a test, so the key table must keep an entry named "Target".
    const BlockKey& k = *FindBlockKey("Target");
    extraWords(scanner, k);
  }

  void strikeByte(tq::TextScanner& scanner, const BlockKey& k) {
    std::int64_t index = 0;
    std::string word;
    tq::TextScanner probe = scanner;
    if (!scanner.readLong(index)) {
      (void)probe.readWord(word);
      warn((word.empty() ? std::string("Strike without a byte index")
                         : "Strike index '" + word + "' is not a number") +
           ": the module skips the line");
      return;
    }
    if (index < 0 || index >= kStrikeFrameBytes) {
      warn("Strike index " + std::to_string(index) + " is outside 0 to 250: " + k.outside);
      return;
    }
    std::int64_t value = 0;
    // False only when the word is missing. A word that is no number has already been reported and
    // comes back as 0.
    if (!readInteger(scanner, k, value, word)) {
      warn("Strike " + std::to_string(index) + " has no byte value: the module skips the line");
      return;
    }
    // The low 8 bits of 300 are 44, and those of -1 are 255.
    if (value < 0 || value > 255)
      warn("Strike value " + word + " is outside 0 to 255: the module keeps its low 8 bits, " +
           std::to_string(value & 0xFF));
    extraWords(scanner, k);
  }

  const Scene& scene_;
  const std::string& file_;
  HostWarnings& out_;
  // The line that warn() reports, so it must be set before a check that may warn.
  int line_ = 0;
  bool haveTarget_ = false;
  // Key to the line that last gave it, for the whole block; targetKeys_ does the same for the
  // current target and is emptied at each Target line.
  std::map<std::string, int> instanceKeys_;
  std::map<std::string, int> targetKeys_;
};

}  // namespace

BlockCheck CheckBlocks(const Scene& scene, const std::string& file) {
  BlockCheck check;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (!item.hasHandler) continue;
    BlockChecker checker(scene, file, check.warnings);
    // Added even when the block starts no target, so every object with a block has an entry, in
    // scene order.
    check.objects.push_back(checker.check(item));
  }
  return check;
}

}  // namespace tqhost
