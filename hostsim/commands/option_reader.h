// OptionReader: walks a sub-command's arguments (argv[0] is the command's name). Options are
// "--name VALUE" or "--name=VALUE"; anything not starting with "--" is a positional word.
#pragma once

#include <string>

namespace tqhost {

class OptionReader {
 public:
  OptionReader(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // Moves to the next argument; false when none is left.
  bool next();
  const std::string& word() const { return word_; }
  bool isOption() const { return word_.rfind("--", 0) == 0; }
  // Whether the current argument is the option, with or without "=VALUE".
  bool is(const char* option) const;
  // The value of the current option: after '=' or the next argument. False with a message
  // when there is none.
  bool value(std::string& out, std::string& error);

 private:
  int argc_;
  char** argv_;
  int at_ = 0;
  std::string word_;
};

}  // namespace tqhost
