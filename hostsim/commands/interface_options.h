// InterfaceOptions: the arguments of the commands that open one object's interface
// (edit, dialogs): SCENE --object NAME [--script FILE] (--save OUT | --in-place)
// [--workdir DIR], and for edit [--attach | --detach].
#pragma once

#include <string>

#include "option_reader.h"

namespace tqhost {

struct InterfaceOptions {
  std::string scene;
  std::string object;
  std::string script;  // only when the command takes one
  std::string save;
  std::string workdir;
  bool inPlace = false;  // save over SCENE
  bool attach = false;   // give the object the handler first (edit)
  bool detach = false;   // take the handler away, no script (edit)
  bool verbose = false;  // explain each kind of note at length (edit)
};

// Declares these options on args, with their lines of the command's help, reads argv (argv[0]
// is the command's name) and checks what is required. Returns 0 to go on, -1 after printing
// the help to stdout, or 2 after a usage error on stderr. withScript (edit): --script, --attach
// and --detach are accepted, and --script is required unless --detach is given. Exactly one
// of --save and --in-place is required: a scene is never overwritten unless the user asked
// for it.
int ReadInterfaceOptions(int argc, char** argv, OptionReader& args, bool withScript,
                         InterfaceOptions& options);

}  // namespace tqhost
