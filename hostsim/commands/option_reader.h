// OptionReader: the one reader of every sub-command's arguments (argv[0] is the command's
// name), on CLI11. Options are "--name VALUE" or "--name=VALUE", flags "--name"; words that
// do not start with '-' fill the positionals in the order they were declared. A command
// declares its table of options, then calls read(); -h and --help print the command's help,
// whose option lines come from the same table, so the help lists what is read.
//
// Usage errors are one line on stderr, "thunderquill COMMAND: what is wrong", with the
// closest valid name for a misspelt option and a pointer to --help; their status is 2. The
// help ends with the exit statuses, which are the same for every command.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CLI {
class App;
}

namespace tqhost {

// The exit statuses of every command, and how commands treat the paths they write.
extern const char kExitStatuses[];

// What a row reads into: a positional word, or an option's value, the last one given
// (std::string, std::optional to tell "not given"); a repeatable option's values in the order
// given (std::vector); a flag (bool). A second word for a positional is an unexpected
// argument; an empty value, or a value for a flag ("--name=x"), is a usage error.
using OptionTarget =
    std::variant<std::string*, std::optional<std::string>*, std::vector<std::string>*, bool*>;

struct OptionRow {
  const char* name;   // "--out"; a name without dashes is a positional word's ("scene")
  const char* value;  // the help's name for the value after the option ("DIR"), "" for a
                      // flag; a positional word is listed by this alone ("RECIPE.tqo")
  OptionTarget into;
  const char* help = nullptr;  // its text in the help, lines split by '\n'; null: not listed
};

// A command's help: head, a line for each listed row ("  NAME VALUE", its text from column
// on, further lines of it indented to column), tail; then kExitStatuses.
struct CommandHelp {
  const char* head;  // the usage and what the command does, with the blank line after
  std::size_t column;
  const char* tail;  // what follows the options, "" for nothing
  // The listed rows' names in the help's order, where it is not the table's: each once, or
  // --help throws std::logic_error instead of printing a help that has drifted.
  std::vector<std::string_view> order = {};
};

class OptionReader {
 public:
  // help must outlive the reader.
  OptionReader(std::string command, const CommandHelp& help);
  ~OptionReader();
  OptionReader(const OptionReader&) = delete;
  OptionReader& operator=(const OptionReader&) = delete;

  // Declares options in the order they are read: of two names a misspelt word is as close
  // to, the first declared is suggested, and of two options given an empty value, the first
  // declared is named.
  void declare(std::span<const OptionRow> rows);

  // 0 to go on; -1 after printing the help to stdout; 2 after a usage error on stderr.
  int read(int argc, char** argv);
  // Whether the option or flag was on the command line (after read()).
  bool given(const char* name) const;
  // Prints a usage error as read() does; returns 2.
  int usage(const std::string& message) const;

 private:
  void add(const char* name, std::string& into);
  void add(const char* name, std::optional<std::string>& into);
  void add(const char* name, std::vector<std::string>& into);
  void add(const char* name, bool& into);
  std::string unknown(const std::string& word) const;

  std::string command_;
  const CommandHelp& help_;
  std::vector<OptionRow> rows_;
  std::unique_ptr<CLI::App> app_;
  std::vector<std::string> names_;  // the options and flags, for suggestions
};

// The exit status of a command whose reading stopped it (read(), or a command's reader on
// top of it): 0 after the help, else the usage error's.
inline int StoppedStatus(int read) {
  return read < 0 ? 0 : read;
}

}  // namespace tqhost
