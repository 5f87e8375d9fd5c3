// The object file a command is given to work on (bolt --select, preview), read with the
// messages every command gives about one: a file that cannot be read, a bolt recipe given
// where an object file belongs, an object file that is damaged.
#pragma once

#include <string>

#include "command_failure.h"
#include "lwob_file.h"

namespace tqhost {

// 0 with the object read, else the exit status after fail's message: 1 when the file cannot
// be read, 2 when it is no LWOB object file. A bolt recipe is named as one, "'thunderquill
// load' reads it" followed by recipeAdvice (what the command would take instead).
int ReadObjectFile(const CommandFailure& fail, const std::string& path, const char* recipeAdvice,
                   LwobObject& object);

}  // namespace tqhost
