// Dialog scripts: the user's actions on the Layout module's dialogs as a text, one action
// per line, for thunderquill edit (the format is described in docs/dialog-script.md).
// ParseDialogScript reads any input without crashing or looping: a complete script, or
// false with the number of the first line it cannot read and what is wrong with it. The
// script keeps the texts it read; nothing refers back into the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tqhost {

inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

enum class ScriptVerb {
  Dialog,         // dialog NAME: the innermost open dialog must be NAME
  Click,          // click LIST ROW [shift] [ctrl]
  Select,         // select LIST ROW
  Deselect,       // deselect LIST ROW
  Focus,          // focus LIST ROW
  DoubleClick,    // double-click LIST ROW [ctrl]
  Type,           // type FIELD TEXT
  Leave,          // leave FIELD
  Tick,           // tick BOX
  Untick,         // untick BOX
  Choose,         // choose RADIO
  Press,          // press BUTTON
  Close,          // close
  AnswerOk,       // answer ok
  AnswerCancel,   // answer cancel
  AnswerFile,     // answer file PATH
  AnswerNoFile,   // answer no-file
  AnswerWarning,  // answer warning: the next field or dialog that refuses a value is expected
  Expect,         // expect WHAT ...
};

enum class ScriptCheck {
  None,
  Text,        // expect text CONTROL TEXT
  Enabled,     // expect enabled CONTROL
  Disabled,    // expect disabled CONTROL
  Checked,     // expect checked CONTROL
  Unchecked,   // expect unchecked CONTROL
  Selected,    // expect selected LIST ROW
  Unselected,  // expect unselected LIST ROW
  Rows,        // expect rows LIST COUNT
  Row,         // expect row LIST ROW TEXT
  Focus,       // expect focus CONTROL
  Title,       // expect title TEXT
  Message,     // expect message TEXT: the latest message box's text
};

// A list row: by its text, by its place (#1 the top row) when written #N unquoted, or by
// the frame it lists when written "frame N" (the strike-frame list's rows "[X] N").
struct ScriptRow {
  bool byNumber = false;
  bool byFrame = false;
  std::int64_t number = 0;  // the place or the frame
  std::string text;
};

struct ScriptAction {
  int line = 0;
  ScriptVerb verb = ScriptVerb::Close;
  ScriptCheck check = ScriptCheck::None;
  std::string control;  // as written: a decimal id or a caption
  ScriptRow row;
  std::string text;        // typed text, dialog name, file path or expected text
  std::int64_t count = 0;  // expect rows
  int keys = 0;            // TQ_KEY_SHIFT | TQ_KEY_CONTROL
};

struct DialogScript {
  std::vector<ScriptAction> actions;
  int lineCount = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

bool ParseDialogScript(std::string_view text, DialogScript& script, ScriptError& error);

// For messages: a row as #N, as "for frame N" or as its text quoted (quoted_name.h).
std::string DescribeRow(const ScriptRow& row);

}  // namespace tqhost
