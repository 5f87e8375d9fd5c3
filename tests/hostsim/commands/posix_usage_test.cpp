// The bad invocations only a POSIX shell can stage: a script on standard input, standard
// output on a full device, a symbolic-link loop, a working folder that cannot be written, and
// a render interrupted by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "file_io.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

// Shell passes its argument text to the shell as it stands, so a case can redirect the program's
// input and output, and returns the exit status with what was written to standard error. The first
// test runs a table of such invocations, each in a new scratch folder with the same scene, script
// and looping link. The second takes the write permission from a working folder and expects the
// message to name it.
struct ShellRun {
  int status = -1;
  std::string errors;
};

// Runs "thunderquill ARGS" in the folder through the shell; args may redirect.
ShellRun Shell(const std::string& folder, const std::string& args) {
  const std::string command =
      "cd '" + folder + "' && '" TQ_THUNDERQUILL "' " + args + " 2>stderr.txt";
  const int status = std::system(command.c_str());
  ShellRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  tq::ReadWholeFile(folder + "/stderr.txt", r.errors, 64u << 20);
  return r;
}

const char kScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 1\nObject Cloud\n"
    "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
    "Object Ball\n  Key 0 0 4 0\n";

TEST(PosixUsage, EachInvocationHasItsStatusAndSaysWhy) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"edit s.scene --object Cloud --script - --save o.scene <script.txt >/dev/null", 0, ""},
      {"edit s.scene --object Cloud --script /dev/stdin --save o.scene <script.txt >/dev/null", 0,
       ""},
      {"render s.scene --out r >/dev/full", 1,
       "thunderquill: cannot write to standard output: No space left on device"},
      {"load loop.tqo --out a.lwo", 1, "cannot read loop.tqo: Too many levels of symbolic links"},
      {"render loop.tqo", 1, "loop.tqo: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), kScene, tq::FileMode::Text));
    ASSERT_TRUE(tq::ReplaceFile(folder.file("script.txt"), "dialog \"Assign Targets\"\npress OK\n",
                                tq::FileMode::Text));
    std::filesystem::create_symlink("loop.tqo", folder.file("loop.tqo"));
    const ShellRun r = Shell(folder.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.args << "\n" << r.errors;
  }
}

TEST(PosixUsage, AWorkingFolderTheModuleCannotWriteInIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  TempFolder folder;
  ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), kScene, tq::FileMode::Text));
  std::filesystem::create_directory(folder.file("locked"));
  std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  const ShellRun r = Shell(folder.path(), "render s.scene --workdir locked >/dev/null");
  std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_all);
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_NE(r.errors.find("cannot write in the working folder locked: Permission denied"),
            std::string::npos)
      << r.errors;
}

// Starts "thunderquill render ARGS..." in folder, its output in folder/out.txt and err.txt.
pid_t StartRender(const std::string& folder, std::vector<std::string> args) {
  args.insert(args.begin(), {TQ_THUNDERQUILL, "render"});
  const pid_t child = fork();
  if (child != 0) return child;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (chdir(folder.c_str()) != 0) _exit(126);
  const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

std::size_t Count(const std::string& folder, const std::string& prefix, const std::string& end) {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    n += name.rfind(prefix, 0) == 0 && name.size() >= end.size() &&
         name.compare(name.size() - end.size(), end.size(), end) == 0;
  }
  return n;
}

// Valgrind takes every signal itself and slows the program past any wait a test can make, so
// a signal cannot be timed against the program under it.
bool UnderValgrind() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "vgpreload");
}

TEST(PosixUsage, AnInterruptedRenderLetsGoAndWritesWhatIsComplete) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind takes the signals";
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (const int sig : signals) {
    SCOPED_TRACE(sig);
    TempFolder folder;
    std::string scene = kScene;
    scene.replace(scene.find("LastFrame 1\n"), 12, "LastFrame 100000\n");
    ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), scene, tq::FileMode::Text));
    std::filesystem::create_directory(folder.file("work"));
    const pid_t child = StartRender(folder.path(), {"s.scene", "--workdir", "work", "--out", "o",
                                                    "--preview", "--report", "r.json"});
    ASSERT_GT(child, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Count(folder.file("o"), "Cloud.", ".lwo") < 20 &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, sig);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);

    std::string errors, bytes;
    tq::ReadWholeFile(folder.file("err.txt"), errors, 64u << 20);
    const std::string said = "thunderquill render: interrupted after ";
    const std::size_t at = errors.find(said);
    ASSERT_NE(at, std::string::npos) << errors;
    const std::size_t frames = std::stoul(errors.substr(at + said.size()));
    EXPECT_NE(errors.find(" of 100000 frames\n", at), std::string::npos) << errors;
    EXPECT_GE(frames, 20u);
    EXPECT_LT(frames, 100000u);
    // Every frame done is there, with its picture, the page and the report; no lock or
    // temporary is left.
    EXPECT_EQ(Count(folder.file("o"), "Cloud.", ".lwo"), frames);
    EXPECT_EQ(Count(folder.file("o"), "preview.", ".svg"), frames);
    EXPECT_TRUE(std::filesystem::exists(folder.file("o/index.html")));
    for (const char* in : {"work", "o"}) {
      EXPECT_EQ(Count(folder.file(in), ".thunderquill.lock", ""), 0u) << in;
      EXPECT_EQ(Count(folder.file(in), tq::kTemporaryPrefix, ""), 0u) << in;
    }
    ASSERT_TRUE(tq::ReadWholeFile(folder.file("r.json"), bytes, 64u << 20));
    const nlohmann::json report = nlohmann::json::parse(bytes);
    EXPECT_EQ(report["frames"]["last"], int(frames));
    EXPECT_EQ(report["records"].size(), frames);
  }
}

// Whether the process catches the signal already (its handler is installed).
bool Catches(pid_t pid, int sig) {
  std::string status;
  if (!tq::ReadWholeFile("/proc/" + std::to_string(pid) + "/status", status, 1u << 16))
    return false;
  const std::size_t at = status.find("SigCgt:");
  return at != std::string::npos &&
         (std::stoull(status.substr(at + 7), nullptr, 16) >> (sig - 1) & 1) != 0;
}

TEST(PosixUsage, AnInterruptedEditSavesNothingAndLetsGo) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind takes the signals";
  TempFolder folder;
  ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), kScene, tq::FileMode::Text));
  int script[2];
  ASSERT_EQ(pipe(script), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::string program = TQ_THUNDERQUILL;
    char edit[] = "edit", sceneArg[] = "s.scene", object[] = "--object", cloud[] = "Cloud",
         scriptArg[] = "--script", stdinArg[] = "-", inPlace[] = "--in-place";
    char* argv[] = {program.data(), edit,     sceneArg, object, cloud,
                    scriptArg,      stdinArg, inPlace,  nullptr};
    close(script[1]);
    const int err = open((folder.path() + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(folder.path().c_str()) != 0 || dup2(script[0], 0) < 0 || err < 0 || dup2(err, 2) < 0)
      _exit(126);
    execv(argv[0], argv);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  close(script[0]);
  // The signal comes while the edit waits for its script, once it catches signals.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Catches(child, SIGINT) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(child, SIGINT);
  const std::string text = "dialog \"Assign Targets\"\npress \"<< Remove All <<\"\npress OK\n";
  EXPECT_EQ(write(script[1], text.data(), text.size()), ssize_t(text.size()));
  close(script[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130);
  std::string errors, scene;
  tq::ReadWholeFile(folder.file("err.txt"), errors, 1u << 20);
  EXPECT_NE(errors.find("s.scene: interrupted; nothing saved"), std::string::npos) << errors;
  ASSERT_TRUE(tq::ReadWholeFile(folder.file("s.scene"), scene, 1u << 20));
  EXPECT_EQ(scene, kScene);
  EXPECT_EQ(Count(folder.path(), ".thunderquill.lock", ""), 0u);
  EXPECT_EQ(Count(folder.path(), tq::kTemporaryPrefix, ""), 0u);
}

}  // namespace
}  // namespace tqtest
