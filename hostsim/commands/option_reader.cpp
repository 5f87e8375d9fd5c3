#include "option_reader.h"

#include <cstring>

namespace tqhost {

bool OptionReader::next() {
  if (at_ + 1 >= argc_) return false;
  word_ = argv_[++at_];
  return true;
}

bool OptionReader::is(const char* option) const {
  const std::size_t n = std::strlen(option);
  return word_.compare(0, n, option) == 0 && (word_.size() == n || word_[n] == '=');
}

bool OptionReader::value(std::string& out, std::string& error) {
  const std::size_t eq = word_.find('=');
  if (eq != std::string::npos) {
    out = word_.substr(eq + 1);
    return true;
  }
  if (at_ + 1 >= argc_) {
    error = word_ + " needs a value";
    return false;
  }
  out = argv_[++at_];
  return true;
}

}  // namespace tqhost
