// thunderquill: the replacement host. Each sub-command loads a module exactly as the host
// would and drives it through its descriptor, servers and callbacks.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "closest_name.h"
#include "commands.h"
#include "interrupts.h"
#include "layout_session.h"
#include "modeler_host.h"
#include "module_folder.h"
#include "module_versions.h"
#include "option_reader.h"

#ifndef TQ_PROJECT_VERSION
#error "TQ_PROJECT_VERSION must give the project's version"
#endif

namespace {

// One sub-command. run receives its own name as argv[0], and what it returns becomes the exit
// status unless standard output fails.
struct Command {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

// This table feeds the help listing, the lookup and the spelling suggestions, so a new entry
// appears in all three. Without TQ_HAVE_DESIGN, "design" is an unknown command like any other
// word.
const Command kCommands[] = {
    {"bolt", "run the Modeler bolt command on points, write an LWOB file", tqhost::RunBoltCommand},
    {"load", "load a bolt object file with the Modeler loader, write LWOB", tqhost::RunLoadCommand},
    {"render", "evaluate a scene with the Layout module, collect each frame's LWOB",
     tqhost::RunRenderCommand},
    {"preview", "draw an object file as an SVG picture", tqhost::RunPreviewCommand},
    {"edit", "open an object's interface, perform a dialog script, save the scene",
     tqhost::RunEditCommand},
    {"dialogs", "open an object's interface on the platform's dialogs (Windows), save",
     tqhost::RunDialogsCommand},
#ifdef TQ_HAVE_DESIGN
    {"design", "the bolt designer: a live 3-D page driven by the Modeler module",
     tqhost::RunDesignCommand},
#endif
};

// The stream is a parameter because help that was asked for goes to stdout, while a missing
// command prints the same text to stderr. Names are padded to 8 characters; a longer one would
// push its summary out of the column.
void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: thunderquill [--modules DIR] COMMAND [ARGS]\n"
               "       thunderquill help [COMMAND]\n"
               "       thunderquill --version\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
  std::fprintf(out,
               "  %-8s %s\n\n"
               "'thunderquill COMMAND --help' (or 'thunderquill help COMMAND') describes each "
               "command.\n"
               "-V, --version prints the version of this program and of each module, and the\n"
               "folder each module is loaded from.\n"
               "--modules DIR loads the modules from DIR only (as THUNDERQUILL_MODULES=DIR does);\n"
               "otherwise they are looked for beside this program, then in its install layout\n"
               "(bin/../lib/thunderquill).\n",
               "help", "show this help, or a command's");
  std::fputs(tqhost::kExitStatuses, out);
}

// The project's version, then each module's version line as the module shows it.
int PrintVersion() {
  std::printf("thunderquill %s\n", TQ_PROJECT_VERSION);
  // A module that fails does not stop the listing: stdout says "not run", stderr gets the reason,
  // and the status ends as 1 even if the other module answered.
  int status = 0;
  for (const tqhost::ModuleVersion& v : tqhost::ModuleVersions()) {
    std::printf("%s: %s\n", v.module.c_str(), v.ok ? v.line.c_str() : "not run");
    std::printf("  %s\n", tqhost::DescribeModuleFolder(v.module).c_str());
    if (!v.ok) {
      std::fprintf(stderr, "thunderquill: %s: %s\n", v.module.c_str(), v.line.c_str());
      status = 1;
    }
  }
  return status;
}

const Command* Find(const char* name) {
  for (const Command& c : kCommands)
    if (!std::strcmp(name, c.name)) return &c;
  return nullptr;
}

// A word with dashes before the command is meant as one of the program's own options.
int UnknownCommand(const char* name) {
#ifndef TQ_HAVE_DESIGN
  // A build without the designer still knows the command: say where it is to be had.
  if (!std::strcmp(name, "design")) {
    std::fputs(
        "thunderquill: 'design' (the bolt designer) is not part of this build: it was "
        "built without it (TQ_BUILD_DESIGN=OFF, as the 'tool' preset does, or on "
        "Windows); the Linux 'dev', 'release' and 'package' presets build it\n",
        stderr);
    return 2;
  }
#endif
  const bool option = name[0] == '-';
  std::vector<std::string> names;
  if (option) {
    names = {"--version", "--help", "--modules"};
  } else {
    names.push_back("help");
    for (const Command& c : kCommands) names.push_back(c.name);
  }
  std::fprintf(stderr, "thunderquill: unknown %s '%s'%s (see 'thunderquill --help')\n",
               option ? "option" : "command", name, tqhost::DidYouMean(name, names).c_str());
  return 2;
}

// Output sent to a full disk or a closed pipe is a failure like any other write.
int Finish(int status) {
  // Flushing here brings out a failed write while the status can still be changed; left to process
  // exit, it would go unnoticed. ferror also catches a write that failed earlier.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  // errno can be zero when the stream's error was recorded earlier, and EIO then gives the message
  // a reason.
  const int error = errno ? errno : EIO;
  std::fprintf(stderr, "thunderquill: cannot write to standard output: %s\n", std::strerror(error));
  // Only 0 and 3 turn into 1. A run that already failed with 1 or 2 keeps its own status.
  return status == 0 || status == 3 ? 1 : status;
}

int Run(int argc, char** argv) {
  // The one option before the command: the module folder.
  std::string modules;
  if (argc >= 2 && !std::strncmp(argv[1], "--modules=", 10)) {
    modules = argv[1] + 10;
    --argc, ++argv;
  } else if (argc >= 2 && !std::strcmp(argv[1], "--modules")) {
    if (argc < 3 || !*argv[2]) {
      std::fprintf(stderr, "thunderquill: --modules needs a folder (see 'thunderquill --help')\n");
      return 2;
    }
    modules = argv[2];
    argc -= 2, argv += 2;
  }
  if (std::string error; !tqhost::PinModuleFolder(modules, error)) {
    std::fprintf(stderr, "thunderquill: %s\n", error.c_str());
    return 2;
  }
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const char* word = argv[1];
  if (!std::strcmp(word, "--version") || !std::strcmp(word, "-V")) return PrintVersion();
  if (!std::strcmp(word, "help") || !std::strcmp(word, "--help") || !std::strcmp(word, "-h")) {
    if (argc < 3) {
      PrintUsage(stdout);
      return 0;
    }
    // "help COMMAND" is "COMMAND --help".
    const Command* c = Find(argv[2]);
    if (!c) return UnknownCommand(argv[2]);
    char help[] = "--help";
    char* args[] = {argv[2], help, nullptr};
    return c->run(2, args);
  }
  const Command* c = Find(word);
  if (!c) return UnknownCommand(word);
  // The designer stops on these signals by itself; the others finish the file or save they
  // are in (render stops between frames), so that no lock or temporary is left behind.
  if (!std::strcmp(word, "design")) return c->run(argc - 1, argv + 1);
  tqhost::CatchInterrupts();
  const int status = c->run(argc - 1, argv + 1);
  const int signal = tqhost::Interruption();
  if (!signal || status >= 128) return status;
  std::fprintf(stderr, "thunderquill %s: interrupted\n", word);
  return 128 + signal;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever a command lets escape (memory running out, above all) ends the run with a
  // message, not an abort.
  try {
    // Finish runs only when the command returns normally; an exception skips it and ends in status
    // 1.
    return Finish(Run(argc, argv));
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first. The message is a
    // fixed string and needs no memory of its own to build.
    std::fputs("thunderquill: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thunderquill: %s\n", e.what());
  } catch (...) {
    std::fputs("thunderquill: stopped by an unexpected failure\n", stderr);
  }
  return 1;
}
