// Whole-file reading and safe replacement of files the modules write. A replaced file is
// written under a temporary name in the same folder and renamed over the old one only when
// complete, so a full disk or a crash never leaves a half-written file in place of a good one.
// The forms with why give the system's reason for a failure ("No such file or directory",
// "Is a directory", "Permission denied", "No space left on device"), from the failed call.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// The bytes of the file; false when it cannot be opened or is not a regular readable file.
bool ReadWholeFile(const std::string& path, std::string& out);
bool ReadWholeFile(const std::string& path, std::string& out, std::string& why);

enum class FileMode { Text, Binary };

// ReplaceFile writes to path + this suffix first, in the same folder, then renames.
inline constexpr const char* kReplaceSuffix = ".tq-new";

// Writes data to path (text mode translates '\n' to the platform's line ending). On any
// failure returns false and leaves whatever stood at path untouched.
bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode);
bool ReplaceFile(const std::string& path, std::string_view data, FileMode mode,
                 std::string& why);

}  // namespace tq
