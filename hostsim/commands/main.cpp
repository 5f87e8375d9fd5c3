// thunderquill: the replacement host. Each sub-command loads a module exactly as the host
// would and drives it through its descriptor, servers and callbacks.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

struct Command {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

const Command kCommands[] = {
    {"help", "show this help", nullptr},
    {"bolt", "run the Modeler bolt command on points, write an LWOB file", tqhost::RunBoltCommand},
    {"load", "load a bolt object file with the Modeler loader, write LWOB", tqhost::RunLoadCommand},
    {"render", "evaluate a scene with the Layout module, collect each frame's LWOB",
     tqhost::RunRenderCommand},
    {"preview", "draw an object file as an SVG picture", tqhost::RunPreviewCommand},
    {"edit", "open an object's interface, perform a dialog script, save the scene",
     tqhost::RunEditCommand},
    {"dialogs", "open an object's interface on the platform's dialogs (Windows), save",
     tqhost::RunDialogsCommand},
};

void printUsage(std::FILE* out) {
  std::fprintf(out, "usage: thunderquill COMMAND [ARGS]\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
  std::fprintf(out, "\n'thunderquill COMMAND --help' describes each command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") ||
      !std::strcmp(argv[1], "-h")) {
    printUsage(stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const Command& c : kCommands)
    if (c.run && !std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "thunderquill: unknown command '%s'\n\n", argv[1]);
  printUsage(stderr);
  return 2;
}
