/*
 * Prints a command's failure line to stderr and hands back its exit status, and turns scene load
 * results into such statuses.
 */
#include "command_failure.h"

#include <cstdio>

namespace tqhost {

int CommandFailure::operator()(int status, const std::string& message) const {
  std::fprintf(stderr, "thunderquill %s: %s\n", command, message.c_str());
  return status;
}

int SceneLoadStatus(SceneLoad load) {
  switch (load) {
    case SceneLoad::Loaded:
      return 0;
    case SceneLoad::CannotRead:
      return 1;
    case SceneLoad::NotAScene:
      break;
  }
  return 2;
}

}  // namespace tqhost
