// How a command stops short of its work: one line on stderr, "thunderquill COMMAND: what
// went wrong", and the exit status (commands.h). Usage errors have their own form, with the
// pointer to --help: OptionReader::usage.
#pragma once

#include <string>

#include "scene_parser.h"

namespace tqhost {

// Each command file names its own, "constexpr CommandFailure Fail{"bolt"};", and then
// "return Fail(1, message);" prints the message and gives the status.
struct CommandFailure {
  const char* command;
  int operator()(int status, const std::string& message) const;
};

// The exit status of a scene that did not load: 1 when the file cannot be read, 2 when it
// is not a scene (the parser's message names the line); 0 when it loaded.
int SceneLoadStatus(SceneLoad load);

}  // namespace tqhost
