/*
 * Tells a recipe from an object file by its first bytes, and walks a recipe in the order of its
 * fields to name the first one that cannot be read. One Tokens object feeds the whole walk, so
 * each field read moves it to the next token and the calls must follow the order of the file.
 */
#include "recipe_check.h"

#include <cstdint>

#include "bolt_file.h"
#include "text_scanner.h"

namespace tqhost {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the white-space separated tokens of a text, counting lines.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}
  // False at the end of the text; line() is then the last line.
  bool next(std::string_view& token) {
    while (at_ < text_.size() && IsBlank(text_[at_])) line_ += text_[at_++] == '\n';
    if (at_ >= text_.size()) return false;
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    token = text_.substr(start, at_ - start);
    // A token holds no line break, so the two counts part when next() fails: line_ has then moved
    // past the last token and tokenLine_ has not.
    tokenLine_ = line_;
    return true;
  }
  std::size_t tokenLine() const { return tokenLine_; }
  std::size_t line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t tokenLine_ = 1;
};

// Quotes a token for a message, cut to 40 bytes because a file that is no recipe may hold a very
// long run without blanks.
std::string Shown(std::string_view token) {
  constexpr std::size_t kShown = 40;
  return "'" + std::string(token.substr(0, kShown)) + (token.size() > kShown ? "...'" : "'");
}

}  // namespace

bool IsBoltRecipe(std::string_view bytes) {
  Tokens tokens(bytes);
  std::string_view first;
  return tokens.next(first) && first == tq::kBoltFileToken;
}

bool IsLwobObject(std::string_view bytes) {
  // The size test comes first because substr throws when it starts beyond the end. Bytes 4 to 7,
  // the length in the IFF header, are not looked at.
  return bytes.size() >= 12 && bytes.substr(0, 4) == "FORM" && bytes.substr(8, 4) == "LWOB";
}

std::string RecipeFault(std::string_view bytes) {
  Tokens tokens(bytes);
  // "" when the next token is a number of the kind, else why not.
  auto field = [&tokens](const std::string& name, bool real, std::int64_t* value) {
    std::string_view token;
    if (!tokens.next(token))
      return std::to_string(tokens.line()) + ": " + name + ": the file ends before it";
    tq::TextScanner scan(token);
    double d = 0;
    std::int64_t i = 0;
    std::string rest;
    const bool number = real ? scan.readReal(d) : scan.readLong(i);
    // The number must fill the whole token, so "3x" is refused.
    if (number && !scan.readWord(rest)) {
      if (value) *value = i;
      return std::string();
    }
    return std::to_string(tokens.tokenLine()) + ": " + name + ": " + Shown(token) + " is not " +
           (real ? "a number" : "a whole number");
  };
  std::string_view header;
  if (!tokens.next(header) || header != tq::kBoltFileToken)
    return "1: the first word must be '" + std::string(tq::kBoltFileToken) + "'";
  std::int64_t count = 0;
  std::string fault = field("version", false, nullptr);
  // A count of zero or less reads no points, and the walk goes straight on to SegLen.
  if (fault.empty()) fault = field("point count", false, &count);
  // Every point the count names is read, however many: the end of the file stops the loop.
  for (std::int64_t p = 0; fault.empty() && p < count; ++p)
    for (const char* axis : {" x", " y", " z"}) {
      fault = field("point " + std::to_string(p + 1) + axis, true, nullptr);
      if (!fault.empty()) break;
    }
  // The fault.empty() tests keep the first fault: once one is set, no later field is read.
  for (const char* name : {"SegLen", "Twist"})
    if (fault.empty()) fault = field(name, true, nullptr);
  for (const char* name : {"Branches", "SegmentLimit", "MakeCurve", "BoltSeed", "BranchSeed"})
    if (fault.empty()) fault = field(name, false, nullptr);
  return fault;
}

}  // namespace tqhost
