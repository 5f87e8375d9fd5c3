/*
 * Turns the arguments of the commands that open one object's interface into an InterfaceOptions. A
 * table of rows ties each option to a field of the caller's struct, the reader fills those fields,
 * and the checks afterwards reject combinations that single rows cannot rule out. The withScript
 * flag shapes both steps: it adds the script options to the table and makes a script required.
 */
#include "interface_options.h"

namespace tqhost {

namespace {

// The rows hold addresses of fields in o, so o must stay in place until args.read has filled them.
std::vector<OptionRow> OptionTable(bool withScript, InterfaceOptions& o) {
  std::vector<OptionRow> rows{{"scene", "SCENE", &o.scene},
                              {"--object", "NAME", &o.object, "the object whose interface opens"}};
  if (withScript) {
    rows.push_back(
        {"--script", "FILE", &o.script, "the dialog script; '-' reads it from standard input"});
    rows.push_back({"--attach", "", &o.attach,
                    "first give NAME, which carries no handler yet, a new Thunderquill\n"
                    "instance, as Layout does when the handler is added to an object"});
    rows.push_back({"--detach", "", &o.detach,
                    "take the handler and its block away from NAME (no script is run)"});
    rows.push_back({"--verbose", "", &o.verbose, "explain each kind of note at length, once"});
  }
  rows.push_back({"--save", "OUT", &o.save, "where the scene is saved"});
  rows.push_back(
      {"--in-place", "", &o.inPlace, "save over SCENE (there is no backup: SCENE is overwritten)"});
  rows.push_back({"--workdir", "DIR", &o.workdir,
                  withScript
                      ? "the host's current directory while the module runs (default: the\n"
                        "current one): the module reads default.tqo and default.tgt there, and\n"
                        "the script's file answers are taken relative to it"
                      : "the host's current directory while the module runs (default: the\n"
                        "current one): the module reads default.tqo and default.tgt there"});
  return rows;
}

}  // namespace

int ReadInterfaceOptions(int argc, char** argv, OptionReader& args, bool withScript,
                         InterfaceOptions& o) {
  args.declare(OptionTable(withScript, o));
  // A help request leaves here too, before the checks below could complain that no scene was
  // given.
  if (const int code = args.read(argc, argv)) return code;
  if (o.scene.empty()) return args.usage("no scene file given");
  if (o.object.empty()) return args.usage("no --object given");
  if (o.attach && o.detach) return args.usage("--attach and --detach cannot both be given");
  if (o.detach && !o.script.empty()) return args.usage("--detach runs no script");
  // --attach still needs a script, so "--attach" without "--script" is refused here, while
  // "--detach" without one passes.
  if (withScript && !o.detach && o.script.empty()) return args.usage("no --script given");
  // This check and the next let exactly one of the two through; an empty OUT counts as not given.
  if (o.inPlace && !o.save.empty()) return args.usage("--save and --in-place cannot both be given");
  if (!o.inPlace && o.save.empty())
    return args.usage("say where the scene is saved: --save OUT, or --in-place to overwrite " +
                      o.scene);
  return 0;
}

}  // namespace tqhost
