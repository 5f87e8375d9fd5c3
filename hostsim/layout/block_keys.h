// The keys of the Thunderquill handler's scene block as the Layout module reads them, with
// the range of values its dialogs accept and what the module does with anything else: one
// table that the scene checks (block_checks.h) and docs/scene-format.md follow.
//
// The module compares keys exactly (case counts), takes the first word of a line as its key
// and skips what it does not know; per-target keys apply to the target of the last "Target"
// line. Integers are read with an optional sign and the base of their prefix (0x hexadecimal,
// a leading 0 octal); reals in decimal or exponent form.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tqhost {

enum class BlockValue {
  None,        // End: no value
  Integer,     // one integer
  Real,        // one real number
  Text,        // the rest of the line, cut to textLimit characters
  Item,        // an item identifier: starts a new target
  StrikeByte,  // two integers: a byte index of the frame set and the byte's value
};

enum class BlockScope { Instance, Target };

struct BlockKey {
  const char* key;
  BlockValue value;
  BlockScope scope;
  // The values the dialogs accept (inclusive); a value outside gets `outside` as the
  // module's answer. Unbounded sides are +-infinity; no check when `outside` is null.
  double low;
  double high;
  const char* range;      // the accepted range in words
  const char* outside;    // what the module does with a value outside it
  std::size_t textLimit;  // Text: the characters the module keeps
};

std::span<const BlockKey> BlockKeys();

// The entry for a key, compared exactly; null for a key the module does not know.
const BlockKey* FindBlockKey(std::string_view key);

// The frame set: byte indices 0 to 250, frames 0 to 2007.
inline constexpr int kStrikeFrameBytes = 251;
inline constexpr int kLastStrikeFrame = 8 * kStrikeFrameBytes - 1;

}  // namespace tqhost
