// RunProgram: runs a program as a user would from a shell, without one: each argument
// reaches the program as it is, the program starts in the given folder, and what it prints
// is collected. The same on POSIX and Windows, so tests that run thunderquill run on both.
#pragma once

#include <string>
#include <vector>

namespace tqtest {

struct ProgramRun {
  int status = -1;     // the exit code; -1 when the program could not run or did not exit
  std::string output;  // standard output, with standard error too when merged
  std::string errors;  // standard error when not merged
};

// folder "" keeps the caller's folder. The program's output goes through files in the
// temporary directory, never into folder.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, bool mergeErrors = true);

}  // namespace tqtest
