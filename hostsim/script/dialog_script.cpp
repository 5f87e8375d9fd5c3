/*
 * Parses the text of a dialog script into a list of actions, or reports the first bad line and its
 * number. ParseDialogScript hands the text to ParseScriptText, which cuts it into lines, skips
 * blank and # lines and passes the rest through Tokenize and ParseLine. ParseLine picks the action
 * by the first word, and ReadShape reads what follows as the shape string in kVerbs or kChecks
 * says. The first failure ends the parse and leaves the caller's script as it was.
 */
#include "dialog_script.h"

#include "closest_name.h"
#include "file_kind.h"
#include "quoted_name.h"
#include "text_scanner.h"

namespace tqhost {

namespace {

// The carriage return counts as a blank so that lines ending in CR LF read like those ending in
// LF.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// quoted keeps a text from being read as syntax: "#3" in quotes is a row's text, not its number,
// and "frame" in quotes is no keyword. It also lets an empty text be a token.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted texts ("..." with \" \\ \n \t). False with a message.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) return true;
    Token t;
    // Only a quote at the start of a token opens a quoted text; inside a word, quotes and
    // backslashes are ordinary characters.
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.text += c;
          continue;
        }
        // A backslash as the last character leaves closed false, so the line fails as a quoted
        // text not closed.
        if (i >= line.size()) break;
        const char e = line[i++];
        if (e == 'n')
          t.text += '\n';
        else if (e == 't')
          t.text += '\t';
        else if (e == '"' || e == '\\')
          t.text += e;
        else {
          error = std::string("unknown escape \\") + e + " in a quoted text";
          return false;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Refuses "a"b, which would otherwise split into two tokens without a blank between them.
      if (i < line.size() && !IsBlank(line[i])) {
        error = "a quoted text must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
}

bool ReadRow(const Token& t, ScriptRow& row, std::string& error) {
  // A lone # is a row's text. A longer unquoted word starting with # must be a number, so a row
  // whose text is #abc has to be quoted.
  if (t.quoted || t.text.size() < 2 || t.text[0] != '#') {
    row.text = t.text;
    return true;
  }
  std::int64_t n = 0;
  for (std::size_t i = 1; i < t.text.size(); ++i) {
    const char c = t.text[i];
    // Index 0 is the #, so i > 9 is a tenth digit. #12 goes through 1 to 12.
    if (c < '0' || c > '9' || i > 9) {
      error = "a row number is # followed by 1 to 9 digits, not '" + t.text + "'";
      return false;
    }
    n = n * 10 + (c - '0');
  }
  if (n < 1) {
    error = "rows are numbered from #1";
    return false;
  }
  row.byNumber = true;
  row.number = n;
  return true;
}

// "frame N": a frame number, signed, of up to 9 digits.
bool ReadFrame(const Token& t, ScriptRow& row, std::string& error) {
  const std::string& w = t.text;
  const std::size_t first = !w.empty() && (w[0] == '-' || w[0] == '+') ? 1 : 0;
  // A sign without digits fails here, as does an empty word. For -12, first is 1, two digits
  // remain, n becomes 12 and the row number -12.
  bool digits = w.size() > first && w.size() - first <= 9;
  std::int64_t n = 0;
  for (std::size_t i = first; digits && i < w.size(); ++i) {
    digits = w[i] >= '0' && w[i] <= '9';
    // This also runs for the character that fails the test, but n is then unused: the loop stops
    // and the error is returned.
    n = n * 10 + (w[i] - '0');
  }
  if (!digits) {
    error = "frame needs a frame number of 1 to 9 digits, not '" + w + "'";
    return false;
  }
  row.byFrame = true;
  row.number = w[0] == '-' ? -n : n;
  return true;
}

// Takes plain digits without a sign. Zero is valid, unlike for a row number, so a script can
// expect an empty list.
bool ReadCount(const Token& t, std::int64_t& count, std::string& error) {
  if (t.text.empty() || t.text.size() > 9) {
    error = "a row count is 1 to 9 digits, not '" + t.text + "'";
    return false;
  }
  count = 0;
  for (char c : t.text) {
    if (c < '0' || c > '9') {
      error = "a row count is 1 to 9 digits, not '" + t.text + "'";
      return false;
    }
    count = count * 10 + (c - '0');
  }
  return true;
}

// The shape drives ReadShape, one letter for each part in order. K must stand last, since it takes
// all the tokens that remain.
struct VerbInfo {
  const char* word;
  ScriptVerb verb;
  const char* shape;  // what follows: C control, R row, T text, K keys
};

// answer and expect are not here; ParseLine handles them before it searches this table.
const VerbInfo kVerbs[] = {
    {"dialog", ScriptVerb::Dialog, "T"},  {"click", ScriptVerb::Click, "CRK"},
    {"select", ScriptVerb::Select, "CR"}, {"deselect", ScriptVerb::Deselect, "CR"},
    {"focus", ScriptVerb::Focus, "CR"},   {"double-click", ScriptVerb::DoubleClick, "CRK"},
    {"type", ScriptVerb::Type, "CT"},     {"leave", ScriptVerb::Leave, "C"},
    {"tick", ScriptVerb::Tick, "C"},      {"untick", ScriptVerb::Untick, "C"},
    {"choose", ScriptVerb::Choose, "C"},  {"press", ScriptVerb::Press, "C"},
    {"close", ScriptVerb::Close, ""},
};

struct CheckInfo {
  const char* word;
  ScriptCheck check;
  const char* shape;  // N a count
};

// The words here are also listed by hand in ParseLine's message for an expect with nothing to
// check; keep the two in step.
const CheckInfo kChecks[] = {
    {"text", ScriptCheck::Text, "CT"},
    {"enabled", ScriptCheck::Enabled, "C"},
    {"disabled", ScriptCheck::Disabled, "C"},
    {"checked", ScriptCheck::Checked, "C"},
    {"unchecked", ScriptCheck::Unchecked, "C"},
    {"selected", ScriptCheck::Selected, "CR"},
    {"unselected", ScriptCheck::Unselected, "CR"},
    {"rows", ScriptCheck::Rows, "CN"},
    {"row", ScriptCheck::Row, "CRT"},
    {"focus", ScriptCheck::Focus, "C"},
    {"title", ScriptCheck::Title, "T"},
    {"message", ScriptCheck::Message, "T"},
};

// Words for the "needs ..." message; K never gets here, because keys may be left out.
const char* ShapeWords(char part) {
  switch (part) {
    case 'C':
      return "a control";
    case 'R':
      return "a row";
    case 'T':
      return "a text";
    case 'N':
      return "a row count";
    default:
      return "a word";
  }
}

// Reads the parts the shape names from tokens[at...]; false with a message.
bool ReadShape(const std::string& what, const char* shape, const std::vector<Token>& tokens,
               std::size_t at, ScriptAction& a, std::string& error) {
  for (const char* p = shape; *p; ++p) {
    // Handled before the test for missing tokens, since no keys at all is valid. The return skips
    // the test for extra tokens, as the loop has used them up.
    if (*p == 'K') {
      for (; at < tokens.size(); ++at) {
        const Token& t = tokens[at];
        // Keys are bits, shift 1 and ctrl 2, so both give 3 and a repeated key changes nothing.
        // a.verb must already be set, as only Click takes shift.
        if (!t.quoted && t.text == "shift" && a.verb == ScriptVerb::Click)
          a.keys |= 1;
        else if (!t.quoted && t.text == "ctrl")
          a.keys |= 2;
        else {
          error = "'" + t.text + "' is not a key for " + what +
                  (a.verb == ScriptVerb::Click ? " (shift or ctrl)" : " (ctrl)");
          return false;
        }
      }
      return true;
    }
    if (at >= tokens.size()) {
      error = what + " needs " + ShapeWords(*p);
      return false;
    }
    const Token& t = tokens[at++];
    if (*p == 'C') {
      if (t.text.empty()) {
        error = what + " needs a control, not an empty text";
        return false;
      }
      a.control = t.text;
    } else if (*p == 'R') {
      // A frame row takes two tokens: in select LIST frame 12, at moves past both frame and 12.
      if (!t.quoted && t.text == "frame") {
        if (at >= tokens.size() || !ReadFrame(tokens[at++], a.row, error)) {
          // error is still empty only when the number is missing; ReadFrame has set its own
          // message otherwise. This relies on the caller passing an empty error.
          if (error.empty()) error = "frame needs the number of a frame";
          return false;
        }
      } else if (!ReadRow(t, a.row, error)) {
        return false;
      }
    } else if (*p == 'T') {
      // Quoted or not, a single token is the text, and it may be empty, so a script can expect an
      // empty field.
      a.text = t.text;
    } else if (*p == 'N') {
      if (!ReadCount(t, a.count, error)) return false;
    }
  }
  // Tokens left after the shape are an error, so a text of several words without quotes is
  // refused, not cut short.
  if (at < tokens.size()) {
    error = "'" + tokens[at].text + "' is more than " + what + " takes";
    return false;
  }
  return true;
}

bool ParseLine(const std::vector<Token>& tokens, ScriptAction& a, std::string& error) {
  // The caller skips blank lines, so there is at least one token.
  const Token& first = tokens[0];
  if (first.quoted) {
    error = "a line starts with an action, not a quoted text";
    return false;
  }
  const std::string& verb = first.text;
  if (verb == "answer") {
    if (tokens.size() < 2 || tokens[1].quoted) {
      error = "answer takes ok, cancel, warning, file PATH or no-file";
      return false;
    }
    const std::string& kind = tokens[1].text;
    // Counts tokens with answer itself: two for the plain kinds, three for file with its path.
    std::size_t expected = 2;
    if (kind == "ok")
      a.verb = ScriptVerb::AnswerOk;
    else if (kind == "cancel")
      a.verb = ScriptVerb::AnswerCancel;
    else if (kind == "no-file")
      a.verb = ScriptVerb::AnswerNoFile;
    else if (kind == "warning")
      a.verb = ScriptVerb::AnswerWarning;
    else if (kind == "file") {
      a.verb = ScriptVerb::AnswerFile;
      expected = 3;
      if (tokens.size() < 3 || tokens[2].text.empty()) {
        error = "answer file needs the path of the file chosen";
        return false;
      }
      a.text = tokens[2].text;
    } else {
      error = "answer takes ok, cancel, warning, file PATH or no-file, not '" + kind + "'";
      return false;
    }
    if (tokens.size() > expected) {
      error = "'" + tokens[expected].text + "' is more than answer " + kind + " takes";
      return false;
    }
    return true;
  }
  if (verb == "expect") {
    a.verb = ScriptVerb::Expect;
    if (tokens.size() < 2 || tokens[1].quoted) {
      error =
          "expect needs what to check: text, enabled, disabled, checked, unchecked, "
          "selected, unselected, rows, row, focus, title or message";
      return false;
    }
    for (const CheckInfo& c : kChecks) {
      if (tokens[1].text != c.word) continue;
      a.check = c.check;
      return ReadShape("expect " + tokens[1].text, c.shape, tokens, 2, a, error);
    }
    std::vector<std::string> checks;
    // Gathered only on failure, as candidates for the suggestion at the end of the message.
    for (const CheckInfo& c : kChecks) checks.emplace_back(c.word);
    error = "expect cannot check '" + tokens[1].text + "'" + DidYouMean(tokens[1].text, checks);
    return false;
  }
  for (const VerbInfo& v : kVerbs) {
    if (verb != v.word) continue;
    // Set before ReadShape, which looks at the verb to decide which keys are allowed.
    a.verb = v.verb;
    return ReadShape(verb, v.shape, tokens, 1, a, error);
  }
  // The two verbs outside the table are added by hand, so a misspelling of them can get a
  // suggestion too.
  std::vector<std::string> verbs{"answer", "expect"};
  for (const VerbInfo& v : kVerbs) verbs.emplace_back(v.word);
  error = "unknown action '" + verb + "'" + DidYouMean(verb, verbs);
  return false;
}

bool ParseScriptText(std::string_view text, DialogScript& script, ScriptError& error) {
  // Filled locally and moved into script at the very end, so a failed parse changes nothing there.
  DialogScript out;
  if (text.size() > kMaxScriptBytes) {
    error = {1, "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes"};
    return false;
  }
  text = tq::WithoutByteOrderMark(text);
  std::size_t start = 0;
  int line = 0;
  while (start < text.size()) {
    ++line;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = text.substr(start, end - start);
    // A text file has no NUL bytes; one in the first line is some other kind of file.
    if (line == 1 && content.find('\0') != std::string_view::npos) {
      error = {1, "not a dialog script (binary data in the first line)"};
      return false;
    }
    // After a last line without a newline this passes the end of the text and stops the loop. A
    // closing newline adds no line: "a\nb\n" has two.
    start = end + 1;
    std::size_t first = 0;
    while (first < content.size() && IsBlank(content[first])) ++first;
    // A # starts a comment only as the first character after blanks; further on it can begin a row
    // number, as in #3.
    if (first == content.size() || content[first] == '#') continue;
    std::vector<Token> tokens;
    // Fresh for each line, which gives ReadShape the empty error it counts on.
    std::string message;
    ScriptAction action;
    action.line = line;
    if (!Tokenize(content, tokens, message) || !ParseLine(tokens, action, message)) {
      error = {line, message};
      return false;
    }
    out.actions.push_back(std::move(action));
  }
  // Counts blank and comment lines too, so it can exceed the number of actions.
  out.lineCount = line;
  script = std::move(out);
  return true;
}

}  // namespace

// Another of the project's files is named as what it is, with the command that reads it.
bool ParseDialogScript(std::string_view text, DialogScript& script, ScriptError& error) {
  if (ParseScriptText(text, script, error)) return true;
  // Asked only once parsing has failed, so a valid script is never taken for another kind. An
  // empty answer keeps the parser's own error and line.
  if (const std::string other = OtherKindOfFile(text, FileKind::Script); !other.empty())
    error = {1, "the file is " + other};
  return false;
}

std::string DescribeRow(const ScriptRow& row) {
  // number holds either a frame or a row number, so byFrame is tested first: frame 12 gives "for
  // frame 12", row 12 gives "#12".
  if (row.byFrame) return "for frame " + std::to_string(row.number);
  return row.byNumber ? "#" + std::to_string(row.number) : Quoted(row.text);
}

}  // namespace tqhost
