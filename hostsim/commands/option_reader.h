// OptionReader: the one reader of every sub-command's arguments (argv[0] is the command's
// name), on CLI11. Options are "--name VALUE" or "--name=VALUE", flags "--name"; words that
// do not start with '-' fill the positionals in the order they were declared. A command
// declares what it takes, then calls read(); -h and --help print the command's help.
//
// Usage errors are one line on stderr, "thunderquill COMMAND: what is wrong", with the
// closest valid name for a misspelt option and a pointer to --help; their status is 2. The
// help ends with the exit statuses, which are the same for every command.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tqhost {

// The exit statuses of every command, and how commands treat the paths they write.
extern const char kExitStatuses[];

class OptionReader {
 public:
  OptionReader(std::string command, const char* help);
  ~OptionReader();
  OptionReader(const OptionReader&) = delete;
  OptionReader& operator=(const OptionReader&) = delete;

  // One positional word; a second word for it is an unexpected argument.
  void positional(const char* name, std::string& into);
  // "--name VALUE": the last one given wins; an empty value is a usage error.
  void option(const char* name, std::string& into);
  void option(const char* name, std::optional<std::string>& into);
  // "--name VALUE", repeatable: every value in the order given.
  void repeated(const char* name, std::vector<std::string>& into);
  // "--name" alone; a value ("--name=x") is a usage error.
  void flag(const char* name, bool& into);

  // 0 to go on; -1 after printing the help to stdout; 2 after a usage error on stderr.
  int read(int argc, char** argv);
  // Whether the option or flag was on the command line (after read()).
  bool given(const char* name) const;
  // Prints a usage error as read() does; returns 2.
  int usage(const std::string& message) const;

 private:
  std::string unknown(const std::string& word) const;

  std::string command_;
  const char* help_;
  std::unique_ptr<CLI::App> app_;
  std::vector<std::string> names_;  // the options and flags, for suggestions
};

// The exit status of a command whose reading stopped it (read(), or a command's reader on
// top of it): 0 after the help, else the usage error's.
inline int StoppedStatus(int read) {
  return read < 0 ? 0 : read;
}

}  // namespace tqhost
