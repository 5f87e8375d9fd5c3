// thunderquill design: the bolt designer. Serves a page on 127.0.0.1 that edits a recipe and
// shows, live and in 3-D, what the Modeler module builds of it (hostsim/design).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bolt_file.h"
#include "command_failure.h"
#include "commands.h"
#include "design_server.h"
#include "file_io.h"
#include "make_folders.h"
#include "modeler_session.h"
#include "option_reader.h"
#include "scene_parser.h"
#include "text_scanner.h"
#include "working_directory.h"

// Checks what the user gave, then serves the designer page until a signal or a failed socket ends
// it. ReadRecipe or LoadRenderedScene supplies the content, DesignRunner is started first and
// handed to DesignServer, and serve then occupies the calling thread. A watcher thread waits for
// SIGINT or SIGTERM and calls stop, while OpenBrowser has a detached thread of its own. The stop
// signals have to be blocked before the runner and the server start, and the watcher has to be
// joined before the server is destroyed.
extern char** environ;

namespace tqhost {
namespace {

const char kDesignHelpHead[] =
    "usage: thunderquill design [RECIPE.tqo] [--workdir DIR] [--port N] [--no-browser]\n"
    "                           [--print-url-to FILE]\n"
    "       thunderquill design --scene SCENE [--out DIR] [--port N] [--no-browser]\n"
    "                           [--print-url-to FILE]\n"
    "\n"
    "Starts the bolt designer: a web page, served on this computer only, with a control for\n"
    "every recipe setting and for the Modeler's tube settings. Every change runs the recipe\n"
    "through the Modeler module (zarqi_md.p in the module folder) - its object loader for\n"
    "lines and curves, its bolt command for tubes - and the page shows what it built in a\n"
    "3-D view. The page saves recipes (.tqo) and target settings (.tgt) and opens them.\n"
    "Prints the page's address, which carries the access token, and serves until stopped\n"
    "(Ctrl-C, a TERM or HUP signal, after which the status is 0). docs/design.md describes\n"
    "the page's HTTP interface for scripts.\n"
    "\n";

const CommandHelp kDesignHelp{
    kDesignHelpHead,
    23,
    "",
    {"recipe", "--workdir", "--scene", "--out", "--port", "--no-browser", "--print-url-to"}};

struct DesignOptions {
  std::string recipe;
  std::string workdir;
  std::string scene;
  std::string out = "render";
  std::string urlFile;
  std::int32_t port = 0;  // 0: a free one
  bool noBrowser = false;
};

// 0 to go on, -1 after --help, else the exit code.
int ReadOptions(int argc, char** argv, OptionReader& args, DesignOptions& o) {
  std::string port;
  const OptionRow rows[] = {
      {"recipe", "RECIPE.tqo", &o.recipe,
       "a bolt object file to start from (default: a new recipe of two\n"
       "points)"},
      {"--workdir", "DIR", &o.workdir,
       "the working folder the page saves to and opens from, made when\n"
       "missing (default: the current directory); only plain file names\n"
       "inside it are accepted. The module itself runs in a scratch\n"
       "folder, so the folder's default.tqo is neither read nor changed."},
      {"--port", "N", &port, "listen on 127.0.0.1 port N, 1 to 65535 (default: a free port)"},
      {"--scene", "SCENE", &o.scene,
       "instead of a recipe, play the frames 'thunderquill render'\n"
       "made of the scene: the object files in its output folder,\n"
       "placed as the previews place them, in the same 3-D view"},
      {"--out", "DIR", &o.out, "the render's output folder (default: render, as for render)"},
      {"--no-browser", "", &o.noBrowser, "only print the address; do not open it with xdg-open"},
      {"--print-url-to", "FILE", &o.urlFile,
       "once the server listens, write the page's address to FILE\n"
       "(whole, so a script may wait for it to appear); removed when\n"
       "it stops"},
  };
  args.declare(rows);
  if (const int code = args.read(argc, argv)) return code;
  if (!o.scene.empty() && !o.recipe.empty())
    return args.usage("give a recipe or --scene, not both");
  if (o.scene.empty() && args.given("--out"))
    return args.usage("--out names a render's folder and goes with --scene");
  if (args.given("--port") && (!tq::ParseInt(port, o.port) || o.port < 1 || o.port > 65535))
    return args.usage("--port wants a number from 1 to 65535, not '" + port + "'");
  return 0;
}

constexpr CommandFailure Fail{"design"};

// 0 when read, else the exit status with the reason in error.
int ReadRecipe(const std::string& path, DesignRecipe& recipe, std::string& error) {
  std::string text, why;
  if (!tq::ReadWholeFile(path, text, tq::kMaxBoltFileBytes, why)) {
    error = "cannot read " + path + ": " + why;
    return 1;
  }
  if (!tq::ReadBoltFile(text, recipe.bolt)) {
    error = path + ": not a bolt recipe (its first word must be '" +
            std::string(tq::kBoltFileToken) + "')";
    // A scene is played with --scene: say so rather than only what it is not.
    Scene scene;
    std::string ignored;
    if (LoadSceneFile(path, scene, ignored) == SceneLoad::Loaded)
      error += "; it is a scene: 'thunderquill design --scene " + path + "' plays its render";
    return 2;
  }
  return 0;
}

void OpenBrowser(const std::string& address) {
  char opener[] = "xdg-open";
  std::string url = address;
  char* argv[] = {opener, url.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp looks the program up in PATH and passes the address as one argument, with no
  // shell to interpret its characters. It returns an error number instead of setting errno.
  if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr,
                 "thunderquill design: xdg-open could not be started; open the address "
                 "yourself\n");
    return;
  }
  int status = 0;
  // Blocks until the opener exits and also reaps it, so no zombie is left while the server runs.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "thunderquill design: xdg-open failed; open the address yourself\n");
}

}  // namespace

int RunDesignCommand(int argc, char** argv) {
  DesignOptions o;
  OptionReader args("design", kDesignHelp);
  if (const int code = ReadOptions(argc, argv, args, o)) return StoppedStatus(code);

  std::error_code failed;
  std::string error;
  if (!o.workdir.empty() && !MakeFolders(AbsolutePath(o.workdir), error)) return Fail(1, error);
  const std::string workdir =
      std::filesystem::weakly_canonical(AbsolutePath(o.workdir.empty() ? "." : o.workdir), failed)
          .string();
  if (!std::filesystem::is_directory(workdir, failed))
    return Fail(2, workdir + ": not a folder" + (failed ? " (" + failed.message() + ")" : ""));

  DesignRecipe first = DefaultDesignRecipe();
  std::string firstName;
  if (!o.recipe.empty()) {
    if (const int code = ReadRecipe(o.recipe, first, error)) return Fail(code, error);
    firstName = std::filesystem::path(o.recipe).filename().string();
  }

  RenderedScene scene;
  if (!o.scene.empty() && !LoadRenderedScene(o.scene, AbsolutePath(o.out), scene, error))
    return Fail(2, error);
  for (const std::string& note : scene.notes)
    std::fprintf(stderr, "thunderquill design: note: %s\n", note.c_str());

  // SIGINT, SIGTERM and SIGHUP (the terminal closed) go to a watcher thread that stops the
  // server, which then removes its scratch folder; every thread the server starts inherits
  // the blocked mask. A shell starts background jobs with SIGINT ignored, and an ignored
  // signal never reaches sigwait: take the default back first (not for SIGHUP, which nohup
  // ignores on purpose).
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::unique_ptr<DesignRunner> runner = DesignRunner::Start(ModelerModulePath(), error);
  if (!runner) return Fail(1, error);
  std::unique_ptr<DesignServer> server =
      DesignServer::Start(std::move(runner), workdir, o.port, first, firstName, error);
  if (!server) return Fail(1, error);
  if (!scene.frames.empty()) server->showScene(std::move(scene));

  std::printf("thunderquill design: serving %s\n", server->address().c_str());
  std::printf("thunderquill design: working folder %s; Ctrl-C stops\n", workdir.c_str());
  std::fflush(stdout);
  const std::string urlFile = o.urlFile.empty() ? "" : AbsolutePath(o.urlFile);
  if (!urlFile.empty() && !tq::ReplaceFile(urlFile, server->address() + "\n", tq::FileMode::Text,
                                           error, tq::Flush::NotNow))
    return Fail(1, "cannot write " + urlFile + ": " + error);
  // The opener may not return until the browser it starts has quit: it waits on a thread of
  // its own, so the page is served and Ctrl-C works meanwhile.
  if (!o.noBrowser) std::thread([address = server->address()] { OpenBrowser(address); }).detach();

  std::atomic<bool> served{false};
  std::atomic<bool> signalled{false};
  std::thread watcher([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = !served;
    server->stop();
  });
  server->serve();
  // serve may also end on its own (the socket failed): wake the watcher so it can be joined.
  served = true;
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  server.reset();
  if (!urlFile.empty()) std::filesystem::remove(urlFile, failed);
  if (!signalled) return Fail(1, "the server stopped listening");
  std::printf("thunderquill design: stopped\n");
  return 0;
}

}  // namespace tqhost
