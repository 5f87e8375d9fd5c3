/*
 * Runs a program with fork and execv and collects its output through files in a new temporary
 * folder. The child points its standard output and error at the files, enters the wanted folder
 * and executes the program, while a pipe tells the parent whether that worked. The parent then
 * waits, reads the files and removes the folder.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"
#include "temp_folder.h"

namespace tqtest {

namespace {

// A file that was never created reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, bool mergeErrors) {
  ProgramRun run;
  const std::string capture = MakeTempFolder("tq-run-");
  if (capture.empty()) return run;
  const std::filesystem::path out = std::filesystem::path(capture) / "stdout";
  const std::filesystem::path err = std::filesystem::path(capture) / "stderr";

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child writes a byte to this pipe only when it could not start the program; a
  // successful exec closes it unwritten.
  int failure[2];
  if (pipe2(failure, O_CLOEXEC) != 0) return run;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(failure[0]);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When merged, both streams share one open file and so one write position; opened twice, they
    // would overwrite each other.
    const int e = mergeErrors ? o : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The folder is entered before execv, so a relative program path is looked up from there.
    if (o >= 0 && e >= 0 && dup2(o, 1) >= 0 && dup2(e, 2) >= 0 &&
        (folder.empty() || chdir(folder.c_str()) == 0))
      execv(program.c_str(), argv.data());
    const char failed = 1;
    [[maybe_unused]] const ssize_t told = write(failure[1], &failed, 1);
    _exit(127);
  }
  // The parent's write end must be closed first, or the read below would never see the end of the
  // pipe.
  close(failure[1]);
  char failed = 0;
  const bool started = child > 0 && read(failure[0], &failed, 1) == 0;
  close(failure[0]);
  int status = 0;
  // waitpid stands before started so that a child that failed to start is reaped too. Death by a
  // signal leaves status at -1.
  if (child > 0 && waitpid(child, &status, 0) == child && started && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.output = ReadAll(out);
  if (!mergeErrors) run.errors = ReadAll(err);
  std::error_code ignored;
  std::filesystem::remove_all(capture, ignored);
  return run;
}

}  // namespace tqtest
