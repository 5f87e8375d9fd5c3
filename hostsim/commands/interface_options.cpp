#include "interface_options.h"

#include <cstdio>

#include "option_reader.h"

namespace tqhost {

int ReadInterfaceOptions(int argc, char** argv, const char* command, const char* help,
                         bool withScript, InterfaceOptions& o) {
  auto usage = [&](const std::string& message) {
    std::fprintf(stderr, "thunderquill %s: %s\n\n%s", command, message.c_str(), help);
    return 2;
  };
  OptionReader args(argc, argv);
  std::string error;
  while (args.next()) {
    if (args.is("--help") || args.word() == "-h") {
      std::fputs(help, stdout);
      return -1;
    }
    if (!args.isOption()) {
      if (!o.scene.empty()) return usage("unexpected argument '" + args.word() + "'");
      o.scene = args.word();
      continue;
    }
    std::string* slot = args.is("--object")                 ? &o.object
                        : withScript && args.is("--script") ? &o.script
                        : args.is("--save")                 ? &o.save
                        : args.is("--workdir")              ? &o.workdir
                                                            : nullptr;
    if (!slot) return usage("unknown option '" + args.word() + "'");
    if (!args.value(*slot, error)) return usage(error);
    if (slot->empty()) return usage(args.word() + " needs a value");
  }
  if (o.scene.empty()) return usage("no scene file given");
  if (o.object.empty()) return usage("no --object given");
  if (withScript && o.script.empty()) return usage("no --script given");
  return 0;
}

}  // namespace tqhost
