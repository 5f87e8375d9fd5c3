/*
 * Keeps the handler block's keys as constant rows and gives access to them as a whole list or one
 * at a time by exact key text. The rows only carry bounds and wording; no value is tested here, so
 * a caller compares a value with low and high itself and quotes the texts.
 */
#include "block_keys.h"

#include <limits>

namespace tqhost {

namespace {

// Infinity on both sides lets a row with no bounds go through the same comparison as the others:
// no finite number falls below -kAny or above kAny.
constexpr double kAny = std::numeric_limits<double>::infinity();

const char kDialogRefuses[] =
    "the module uses it as it is, and the Set Target Parameters dialog refuses it on OK";

// Each row follows the field order of BlockKey: key, value, scope, low, high, range, outside,
// textLimit. Strike has two integers but one pair of bounds: 0 to 250 belongs to the byte index,
// while the 0 to 255 of the byte's value stands only in the wording.
constexpr BlockKey kKeys[] = {
    {"Version", BlockValue::Integer, BlockScope::Instance, -kAny, kAny, "any integer", nullptr, 0},
    {"StrikeMode", BlockValue::Integer, BlockScope::Instance, 0, 2,
     "0 (all targets), 1 (nearest) or 2 (one at random)",
     "the module builds no bolt for this object and names no object file", 0},
    {"Name", BlockValue::Text, BlockScope::Instance, -kAny, kAny, "at most 19 characters", nullptr,
     19},
    {"Target", BlockValue::Item, BlockScope::Instance, -kAny, kAny, "an item of the scene", nullptr,
     0},
    {"SegLen", BlockValue::Real, BlockScope::Target, 0.00001, kAny, "0.00001 or more",
     "the generator takes 0.00001 (by length, the default), so a bolt longer than about 0.3 "
     "would need more than 65535 nodes and is left out",
     0},
    {"Twist", BlockValue::Real, BlockScope::Target, 0, 1.414, "0 to 1.414", kDialogRefuses, 0},
    {"Branches", BlockValue::Integer, BlockScope::Target, 0, 32, "0 to 32",
     "the module asks for that many (more than the bolt has room for give as many as fit, "
     "below 0 none), and the Set Target Parameters dialog refuses it on OK",
     0},
    {"BoltSeed", BlockValue::Integer, BlockScope::Target, -kAny, kAny, "any integer", nullptr, 0},
    {"BranchSeed", BlockValue::Integer, BlockScope::Target, -kAny, kAny, "any integer", nullptr, 0},
    {"Flags", BlockValue::Integer, BlockScope::Target, -kAny, kAny, "any integer", nullptr, 0},
    {"StrikeRadius", BlockValue::Real, BlockScope::Target, 0, kAny, "0 (no limit) or more",
     "the module compares squares, so a negative radius strikes as if it had no sign", 0},
    {"StrikeProbability", BlockValue::Real, BlockScope::Target, 0, 1, "0 to 1 (0 to 100 %)",
     "the evaluation does not read it; the Strike Sequence dialog refuses it on OK", 0},
    {"Surface", BlockValue::Text, BlockScope::Target, -kAny, kAny, "at most 127 characters",
     nullptr, 127},
    {"Strike", BlockValue::StrikeByte, BlockScope::Target, 0, kStrikeFrameBytes - 1,
     "a byte index 0 to 250 and its value 0 to 255",
     "the module skips the line: the frame set has bytes 0 to 250 (frames 0 to 2007)", 0},
    {"End", BlockValue::None, BlockScope::Instance, -kAny, kAny, "no value", nullptr, 0},
};

}  // namespace

// The span views a constant array of static lifetime, so it and pointers to its rows stay valid
// throughout the program.
std::span<const BlockKey> BlockKeys() {
  return kKeys;
}

// Looks through the rows in order. The whole text must match, so "target" and "Targets" both give
// null. The loop takes each row by reference because the address returned must be that of the
// table's row, not of a copy.
const BlockKey* FindBlockKey(std::string_view key) {
  for (const BlockKey& k : kKeys)
    if (key == k.key) return &k;
  return nullptr;
}

}  // namespace tqhost
