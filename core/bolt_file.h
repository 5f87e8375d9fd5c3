// The bolt object file: the text form of a BoltParameters record, first token
// "Thunderquill_Object_File". Also the form of "default.tqo". Reals are written "%g" with
// six significant digits in the C locale; integers are read with base prefixes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bolt_parameters.h"

namespace tq {

inline constexpr const char* kBoltFileToken = "Thunderquill_Object_File";

// The largest bolt file read: 65535 control points of three reals each, written "%g" (at most
// 13 characters and a separator), and the few other values fit with room to spare; a larger
// file is treated as one that cannot be read.
inline constexpr std::size_t kMaxBoltFileBytes = 4u << 20;

// False when the first token is not exactly the header token; the record is then untouched.
// Otherwise the point list is emptied and the file read into the record until the first
// value that cannot be read: fields not yet read keep their values, and the result is true.
// A count above 65535 keeps the first 65535 points and still reads the rest in order.
bool ReadBoltFile(std::string_view text, BoltParameters& record);

// The file's lines, each ending in '\n' (the caller writes them as a text file).
std::string WriteBoltFile(const BoltParameters& record);

// Reads the file at path into the record; false when it cannot be opened or is not a bolt file.
bool ReadBoltFileAt(const std::string& path, BoltParameters& record);
// Writes the record to path, replacing it only when complete; false on failure.
bool WriteBoltFileAt(const std::string& path, const BoltParameters& record);

}  // namespace tq
