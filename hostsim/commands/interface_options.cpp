#include "interface_options.h"

namespace tqhost {

int ReadInterfaceOptions(int argc, char** argv, OptionReader& args, bool withScript,
                         InterfaceOptions& o) {
  args.positional("scene", o.scene);
  args.option("--object", o.object);
  if (withScript) args.option("--script", o.script);
  args.option("--save", o.save);
  args.option("--workdir", o.workdir);
  if (const int code = args.read(argc, argv)) return code;
  if (o.scene.empty()) return args.usage("no scene file given");
  if (o.object.empty()) return args.usage("no --object given");
  if (withScript && o.script.empty()) return args.usage("no --script given");
  return 0;
}

}  // namespace tqhost
