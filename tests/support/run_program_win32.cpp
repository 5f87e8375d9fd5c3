#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"
#include "temp_folder.h"

namespace tqtest {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One argument as the C runtime's command-line parser reads it back unchanged.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string q = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    q.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, '\\');  // they stand before the closing quote
  return q + "\"";
}

HANDLE InheritableFile(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, bool mergeErrors) {
  ProgramRun run;
  const std::string capture = MakeTempFolder("tq-run-");
  if (capture.empty()) {
    run.output = "cannot make a folder for the program's output";
    return run;
  }
  const std::filesystem::path out = std::filesystem::path(capture) / "stdout";
  const std::filesystem::path err = std::filesystem::path(capture) / "stderr";

  std::string line = Quoted(program);
  for (const std::string& a : args) line += " " + Quoted(a);

  std::string startFailure;
  HANDLE o = InheritableFile(out);
  HANDLE e = mergeErrors ? o : InheritableFile(err);
  if (o != INVALID_HANDLE_VALUE && e != INVALID_HANDLE_VALUE) {
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = o;
    start.hStdError = e;
    PROCESS_INFORMATION process{};
    // Wine now and then fails to start a process under load; a program that cannot start at
    // all is no verdict on it, so it is tried a few times before the run counts as failed.
    bool started = false;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(500);
      started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               folder.empty() ? nullptr : folder.c_str(), &start, &process);
      if (!started) startError = GetLastError();
    }
    if (started) {
      WaitForSingleObject(process.hProcess, INFINITE);
      DWORD code = 0;
      if (GetExitCodeProcess(process.hProcess, &code)) run.status = int(code);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      startFailure = "cannot start " + program + ": error " + std::to_string(startError);
    }
  }
  if (o != INVALID_HANDLE_VALUE) CloseHandle(o);
  if (!mergeErrors && e != INVALID_HANDLE_VALUE) CloseHandle(e);
  run.output = ReadAll(out) + startFailure;
  if (!mergeErrors) run.errors = ReadAll(err);
  std::error_code ignored;
  std::filesystem::remove_all(capture, ignored);
  return run;
}

}  // namespace tqtest
