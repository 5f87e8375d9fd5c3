// InterfaceOptions: the arguments of the commands that open one object's interface
// (edit, dialogs): SCENE --object NAME [--script FILE] [--save OUT] [--workdir DIR].
#pragma once

#include <string>

namespace tqhost {

struct InterfaceOptions {
  std::string scene;
  std::string object;
  std::string script;  // only when the command takes one
  std::string save;
  std::string workdir;
};

// Reads argv (argv[0] is the command's name). Returns 0 to go on, -1 after printing help to
// stdout, or 2 after printing "thunderquill COMMAND: what is wrong" and the help to stderr.
// withScript: --script is accepted and required.
int ReadInterfaceOptions(int argc, char** argv, const char* command, const char* help,
                         bool withScript, InterfaceOptions& options);

}  // namespace tqhost
