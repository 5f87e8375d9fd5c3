#include "interface_options.h"

namespace tqhost {

int ReadInterfaceOptions(int argc, char** argv, OptionReader& args, bool withScript,
                         InterfaceOptions& o) {
  args.positional("scene", o.scene);
  args.option("--object", o.object);
  if (withScript) {
    args.option("--script", o.script);
    args.flag("--attach", o.attach);
    args.flag("--detach", o.detach);
  }
  args.option("--save", o.save);
  args.flag("--in-place", o.inPlace);
  args.option("--workdir", o.workdir);
  if (const int code = args.read(argc, argv)) return code;
  if (o.scene.empty()) return args.usage("no scene file given");
  if (o.object.empty()) return args.usage("no --object given");
  if (o.attach && o.detach) return args.usage("--attach and --detach cannot both be given");
  if (o.detach && !o.script.empty()) return args.usage("--detach runs no script");
  if (withScript && !o.detach && o.script.empty()) return args.usage("no --script given");
  if (o.inPlace && !o.save.empty()) return args.usage("--save and --in-place cannot both be given");
  if (!o.inPlace && o.save.empty())
    return args.usage("say where the scene is saved: --save OUT, or --in-place to overwrite " +
                      o.scene);
  return 0;
}

}  // namespace tqhost
