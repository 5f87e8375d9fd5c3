// The designer's working folder: the page names files in it by plain names only, a recipe
// ("*.tqo", a bolt object file) or target settings ("*.tgt"). A plain name has no folder
// separator, no drive colon, no "..", does not start with a dot, holds no control
// characters and is at most 128 bytes, so no request reaches outside the folder.
#pragma once

#include <string>
#include <vector>

#include "file_io.h"

namespace tqhost {

enum class DesignFileKind { Recipe, Settings };

struct DesignFile {
  std::string name;
  DesignFileKind kind = DesignFileKind::Recipe;
};

// Files larger than this are not opened: no recipe comes near it.
inline constexpr std::size_t kMaxDesignFileBytes = 8u << 20;

// Whether the name is a plain name, whatever it ends in.
bool IsPlainDesignFileName(const std::string& name);

// False with the reason when the name is not a plain name ending in ".tqo" or ".tgt".
bool CheckDesignFileName(const std::string& name, DesignFileKind& kind, std::string& error);

// The recipes and settings files directly in the folder, sorted by name.
std::vector<DesignFile> ListDesignFiles(const std::string& folder, std::string& error);

// Reads or replaces folder/name. Replacing writes the whole text under a temporary name and
// renames it over the old file, so a failed write leaves the old file as it was. Errors give
// the file and the system's reason.
bool ReadDesignFile(const std::string& folder, const std::string& name, std::string& text,
                    std::string& error);
bool DesignFileExists(const std::string& folder, const std::string& name);
// Text files in the platform's line ends; a glTF file is written as Binary.
bool WriteDesignFile(const std::string& folder, const std::string& name, const std::string& text,
                     std::string& error, tq::FileMode mode = tq::FileMode::Text);
// Writes folder/name whole only when no file of that name exists: of concurrent creators,
// exactly one succeeds. False with exists set when one was there, else with the reason.
bool CreateDesignFile(const std::string& folder, const std::string& name, const std::string& text,
                      bool& exists, std::string& error, tq::FileMode mode = tq::FileMode::Text);

}  // namespace tqhost
