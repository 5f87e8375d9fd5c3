/*
 * These tests give script text to ParseDialogScript and check what comes back: a list of actions
 * when the text can be read, or a line number and message when it cannot. The tests of good lines
 * go through ParseOne, which turns a single line into its one action. A table of bad lines fixes
 * the wording of the error messages, and random bytes check that the parser copes with input of no
 * sensible form. The last test covers Quoted and DescribeRow, which word names and rows for
 * messages.
 */
#include <gtest/gtest.h>

#include <random>

#include "dialog_script.h"
#include "quoted_name.h"

namespace tqhost {
namespace {

// Gives a default action when nothing was parsed, so that the caller's checks fail one by one
// instead of reading an empty vector. The checks here are EXPECT, not ASSERT, because gtest's
// ASSERT macros return without a value and so need a void function.
ScriptAction ParseOne(const std::string& line) {
  DialogScript script;
  ScriptError error;
  EXPECT_TRUE(ParseDialogScript(line, script, error)) << line << ": " << error.message;
  EXPECT_EQ(script.actions.size(), 1u) << line;
  return script.actions.empty() ? ScriptAction{} : script.actions[0];
}

TEST(DialogScript, ReadsEveryAction) {
  ScriptAction a = ParseOne("click \"Items in Scene\" Lamp shift ctrl");
  EXPECT_EQ(a.verb, ScriptVerb::Click);
  EXPECT_EQ(a.control, "Items in Scene");
  EXPECT_EQ(a.row.text, "Lamp");
  // The keys are bits: shift is 1 and ctrl is 2, so both together give 3.
  EXPECT_EQ(a.keys, 3);
  a = ParseOne("  double-click 1023 #12 ctrl");
  EXPECT_EQ(a.verb, ScriptVerb::DoubleClick);
  EXPECT_TRUE(a.row.byNumber);
  EXPECT_EQ(a.row.number, 12);
  EXPECT_EQ(a.keys, 2);
  a = ParseOne("click 1023 \"#12\"");  // quoted: a row text
  EXPECT_FALSE(a.row.byNumber);
  EXPECT_EQ(a.row.text, "#12");
  // A frame number may be negative, which a row number may not. Both are kept in the same number
  // field, and byFrame or byNumber tells which one it is.
  a = ParseOne("click 1023 frame -12 shift");
  EXPECT_TRUE(a.row.byFrame);
  EXPECT_FALSE(a.row.byNumber);
  EXPECT_EQ(a.row.number, -12);
  EXPECT_EQ(a.keys, 1);
  a = ParseOne("click Targets \"frame\"");  // quoted: a row text
  EXPECT_FALSE(a.row.byFrame);
  EXPECT_EQ(a.row.text, "frame");
  // Two layers of escapes are at work. After the C++ compiler has read the literal, the script
  // still holds backslash pairs for the quotes, the backslash, the line break and the tab, and the
  // parser turns those into single characters.
  a = ParseOne("type \"Surface File\" \"a \\\"b\\\"\\\\c\\nd\\te\"");
  EXPECT_EQ(a.verb, ScriptVerb::Type);
  EXPECT_EQ(a.text, "a \"b\"\\c\nd\te");
  // An empty text is a proper value to type, whereas an empty control name is refused, as the
  // table of bad lines shows.
  a = ParseOne("type Branches \"\"");
  EXPECT_EQ(a.text, "");
  a = ParseOne("answer file \"out dir/x.env\"");
  EXPECT_EQ(a.verb, ScriptVerb::AnswerFile);
  EXPECT_EQ(a.text, "out dir/x.env");
  a = ParseOne("expect row Targets #2 Rod");
  EXPECT_EQ(a.check, ScriptCheck::Row);
  EXPECT_EQ(a.row.number, 2);
  EXPECT_EQ(a.text, "Rod");
  // A count may be 0, though row numbers start at #1.
  a = ParseOne("expect rows Targets 0");
  EXPECT_EQ(a.check, ScriptCheck::Rows);
  EXPECT_EQ(a.count, 0);
  struct Simple {
    const char* line;
    ScriptVerb verb;
  };
  for (const Simple& s :
       {Simple{"dialog 104", ScriptVerb::Dialog}, Simple{"select L r", ScriptVerb::Select},
        Simple{"deselect L r", ScriptVerb::Deselect}, Simple{"focus L r", ScriptVerb::Focus},
        Simple{"leave F", ScriptVerb::Leave}, Simple{"tick B", ScriptVerb::Tick},
        Simple{"untick B", ScriptVerb::Untick}, Simple{"choose R", ScriptVerb::Choose},
        Simple{"press OK", ScriptVerb::Press}, Simple{"close", ScriptVerb::Close},
        Simple{"answer ok", ScriptVerb::AnswerOk},
        Simple{"answer cancel", ScriptVerb::AnswerCancel},
        Simple{"answer no-file", ScriptVerb::AnswerNoFile},
        Simple{"answer warning", ScriptVerb::AnswerWarning}})
    EXPECT_EQ(ParseOne(s.line).verb, s.verb) << s.line;
}

TEST(DialogScript, CommentsBlankLinesAndLineNumbers) {
  DialogScript script;
  ScriptError error;
  ASSERT_TRUE(
      ParseDialogScript("# top\n\n   \t\r\n  # indented\r\npress OK\r\nclose", script, error));
  ASSERT_EQ(script.actions.size(), 2u);
  EXPECT_EQ(script.actions[0].line, 5);
  EXPECT_EQ(script.actions[1].line, 6);
  EXPECT_EQ(script.lineCount, 6);
}

TEST(DialogScript, RefusesWhatItCannotRead) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // Numbers stop at 9 digits, so the largest is 999999999, which fits a signed 32-bit integer.
  // Even 1234567890, which would fit as well, is refused for its length.
  const Case cases[] = {
      {"press OK\nfrobnicate x", 2, "unknown action 'frobnicate'"},
      {"press", 1, "press needs a control"},
      {"press OK Cancel", 1, "'Cancel' is more than press takes"},
      {"click Targets", 1, "click needs a row"},
      {"click Targets Rod alt", 1, "'alt' is not a key for click (shift or ctrl)"},
      {"double-click Targets Rod shift", 1, "'shift' is not a key for double-click (ctrl)"},
      {"type F \"open", 1, "a quoted text is not closed"},
      {"type F \"a\"b", 1, "a quoted text must be followed by a blank"},
      {"type F \"\\q\"", 1, "unknown escape \\q in a quoted text"},
      {"click L #0", 1, "rows are numbered from #1"},
      {"click L #12x", 1, "a row number is # followed by 1 to 9 digits, not '#12x'"},
      {"click L #1234567890", 1, "a row number is # followed by 1 to 9 digits, not '#1234567890'"},
      {"expect rows L many", 1, "a row count is 1 to 9 digits, not 'many'"},
      {"expect", 1,
       "expect needs what to check: text, enabled, disabled, checked, unchecked, "
       "selected, unselected, rows, row, focus, title or message"},
      {"expect colour L", 1, "expect cannot check 'colour'"},
      {"answer", 1, "answer takes ok, cancel, warning, file PATH or no-file"},
      {"answer maybe", 1, "answer takes ok, cancel, warning, file PATH or no-file, not 'maybe'"},
      {"answer warning now", 1, "'now' is more than answer warning takes"},
      {"click 1023 frame", 1, "frame needs the number of a frame"},
      {"click 1023 frame x12", 1, "frame needs a frame number of 1 to 9 digits, not 'x12'"},
      {"click 1023 frame 1234567890", 1,
       "frame needs a frame number of 1 to 9 digits, not '1234567890'"},
      {"click 1023 frame -", 1, "frame needs a frame number of 1 to 9 digits, not '-'"},
      {"click 1023 frame 12 alt", 1, "'alt' is not a key for click (shift or ctrl)"},
      {"answer file", 1, "answer file needs the path of the file chosen"},
      {"answer ok now", 1, "'now' is more than answer ok takes"},
      {"\"press\" OK", 1, "a line starts with an action, not a quoted text"},
      {"press \"\"", 1, "press needs a control, not an empty text"},
  };
  for (const Case& c : cases) {
    DialogScript script;
    // No case has 99 lines, so a parser that wrote to the script before failing would be noticed.
    script.lineCount = 99;
    ScriptError error;
    EXPECT_FALSE(ParseDialogScript(c.text, script, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
    EXPECT_EQ(script.lineCount, 99);  // untouched
  }
}

// The fixed seed makes every run try the same texts, so a failure can be repeated. The alphabet
// leans on quotes, backslashes, # and line breaks to reach the parser's special cases. The zero
// byte is added on its own because a literal converted to std::string would end there.
TEST(DialogScript, AnyBytesGiveAnAnswer) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("ab #\"\\\n\r\t") + '\0' + "ntpresclickOK12";
  for (int round = 0; round < 2000; ++round) {
    std::string text(std::size_t(random() % 200), ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    DialogScript script;
    ScriptError error;
    if (!ParseDialogScript(text, script, error)) {
      EXPECT_GE(error.line, 1);
    }
  }
  DialogScript script;
  ScriptError error;
  // The text is one long comment, which would be fine at a shorter length, so the refusal comes
  // from its size: one byte over the limit.
  EXPECT_FALSE(ParseDialogScript(std::string(kMaxScriptBytes + 1, '#'), script, error));
}

TEST(DialogScript, MessagesQuoteNamesAndRows) {
  EXPECT_EQ(Quoted("a\nb"), "'a\\nb'");
  ScriptRow row;
  row.text = "Rod";
  EXPECT_EQ(DescribeRow(row), "'Rod'");
  row.byNumber = true;
  row.number = 4;
  EXPECT_EQ(DescribeRow(row), "#4");
  // Text and number are still set from before; the flags alone decide which form is used.
  row.byNumber = false;
  row.byFrame = true;
  EXPECT_EQ(DescribeRow(row), "for frame 4");
}

}  // namespace
}  // namespace tqhost
