/*
 * Plays a parsed dialog script against live dialog sessions and stops at the first fault. drive
 * takes actions off one shared cursor, next_; perform resolves control and row, calls the session
 * and hands its code to result, or passes expectations to check. After each action review catches
 * up on the message boxes and file requests recorded by the host and matches them against the
 * answer lines. A child dialog re-enters drive on the same object, so cursor, counters and failure
 * state carry across nesting levels. finish must come last, to report leftover actions and
 * answers.
 */
#include "dialog_script_runner.h"

#include "closest_name.h"
#include "quoted_name.h"

namespace tqhost {

namespace {

const char* KindWords(std::int32_t kind) {
  switch (kind) {
    case TQ_CTL_STATIC:
      return "a label";
    case TQ_CTL_ICON:
      return "an icon";
    case TQ_CTL_GROUP:
      return "a group box";
    case TQ_CTL_EDIT:
      return "an edit field";
    case TQ_CTL_LIST:
      return "a list box";
    case TQ_CTL_COMBO:
      return "a combo box";
    case TQ_CTL_BUTTON:
    case TQ_CTL_DEFAULT_BUTTON:
      return "a push button";
    case TQ_CTL_CHECK:
      return "a check box";
    case TQ_CTL_RADIO:
      return "a radio button";
    default:
      return "no control";
  }
}

const char* VerbWord(ScriptVerb v) {
  switch (v) {
    case ScriptVerb::Click:
      return "clicked on a row";
    case ScriptVerb::Select:
      return "given a selected row";
    case ScriptVerb::Deselect:
      return "given a deselected row";
    case ScriptVerb::Focus:
      return "given the focus mark on a row";
    case ScriptVerb::DoubleClick:
      return "double-clicked";
    case ScriptVerb::Type:
      return "typed into";
    case ScriptVerb::Leave:
      return "left as a field";
    case ScriptVerb::Tick:
      return "ticked";
    case ScriptVerb::Untick:
      return "unticked";
    case ScriptVerb::Choose:
      return "chosen as a radio button";
    case ScriptVerb::Press:
      return "pressed";
    default:
      return "used so";
  }
}

// The name a script can give a control (its caption or label), or its id.
std::string ControlName(const TQDialogSession& s, std::int32_t id) {
  if (id == TQ_NO_CONTROL) return "no control";
  if (s.controlName) return s.controlName(s.data, id);
  return std::to_string(id);
}

// ", did you mean 'B'? (its controls are 'A', 'B', ...)" for a name that matched nothing.
std::string ControlList(const TQDialogSession& s, const std::string& wanted) {
  if (!s.controlCount || !s.controlAt || !s.controlName) return "";
  std::string out;
  std::vector<std::string> names;
  const std::int32_t n = s.controlCount(s.data);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t id = s.controlAt(s.data, i);
    if (id == TQ_NO_CONTROL) break;
    names.emplace_back(s.controlName(s.data, id));
    // The first control opens the parenthesis, so an empty out below means nothing was listed and
    // nothing needs closing.
    out += (i == 0 ? " (its controls are " : ", ") + Quoted(names.back());
  }
  return DidYouMean(wanted, names) + out + (out.empty() ? "" : ")");
}

// The row of a strike-frame list ("[X] 12", "[  ] 12") that lists the frame, or -1.
std::int32_t FrameRow(const TQDialogSession& s, std::int32_t id, std::int32_t rows,
                      std::int64_t frame) {
  // The bracket and space in front keep a frame from matching the tail of a longer number: frame
  // 12 looks for "] 12", which ends "[X] 12" but not "[X] 112".
  const std::string wanted = "] " + std::to_string(frame);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string text = s.rowText(s.data, id, r);
    if (!text.empty() && text.front() == '[' && text.size() >= wanted.size() &&
        text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0)
      return r;
  }
  return -1;
}

}  // namespace

// Script and host are held by reference, so both must outlive the runner. The counters start at
// zero, so boxes and requests the host already holds would count as this run's.
DialogScriptRunner::DialogScriptRunner(const DialogScript& script, LayoutHost& host, std::FILE* log)
    : script_(script), host_(host), log_(log) {}

void DialogScriptRunner::fail(int line, std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = {line, std::move(message)};
}

std::string DialogScriptRunner::dialogName(const TQDialogSession& s) const {
  return Quoted(s.caption(s.data));
}

// Runs on entry to a dialog, after each action and from finish; line is where a fault is reported.
// The positions in the host's lists are members, so an entry is judged once however often this
// runs. Order matters: boxes first, then answers taken, then refused paths, then questions without
// an answer.
bool DialogScriptRunner::review(int line, const TQDialogSession* s) {
  // A warning titled with the open dialog's caption is its data exchange refusing a field:
  // the focus is back in that field.
  const std::string dialog = s ? std::string(s->caption(s->data)) : std::string();
  const auto& boxes = host_.messageBoxes();
  for (; boxesSeen_ < boxes.size(); ++boxesSeen_) {
    const MessageBoxCall& box = boxes[boxesSeen_];
    if (log_)
      std::fprintf(log_, "message box %s: %s\n", Quoted(box.title).c_str(),
                   Quoted(box.text).c_str());
    // Questions are told apart first, so an OK/Cancel box titled like the dialog counts as a
    // question and uses up no expected warning.
    if (box.buttons == TQ_MB_OKCANCEL) {
      ++questionsSeen_;
    } else if (s && box.title == dialog) {
      // An expected warning waits until some refusal uses it, over several actions if need be; one
      // refusal takes the oldest. The loop goes on after a fault so that the remaining boxes are
      // still logged.
      if (!warningAnswerLines_.empty()) {
        warningAnswerLines_.pop_front();
      } else if (!failed_) {
        fail(line, "the dialog " + Quoted(dialog) + " refused " +
                       Quoted(ControlName(*s, s->focus(s->data))) + ": " + box.text +
                       " (if the script expects it, write 'answer warning' before this line)");
      }
    }
  }
  if (failed_) return false;
  // Answers are taken in order: those given and no longer pending were taken.
  while (messageAnswerLines_.size() > host_.pendingMessageAnswers())
    messageAnswerLines_.pop_front();
  const auto& requests = host_.fileRequests();
  // Requests and answers pair up in order, the first request with the oldest line. A request with
  // no line left stays for the total count below to report.
  for (; requestsSeen_ < requests.size() && !fileAnswerLines_.empty(); ++requestsSeen_) {
    const int answerLine = fileAnswerLines_.front();
    fileAnswerLines_.pop_front();
    const FileRequestCall& r = requests[requestsSeen_];
    // An empty refused means the path fit. Otherwise the limit shown is one under the buffer
    // length, room for the closing zero: a buffer of 256 takes 255 characters.
    if (r.refused.empty()) continue;
    fail(answerLine, "the file request " + Quoted(r.title) + " holds at most " +
                         std::to_string(r.bufferLength - 1) + " characters: the path " +
                         Quoted(r.refused) + " (" + std::to_string(r.refused.size()) +
                         " characters) cannot be chosen");
    return false;
  }
  // Totals over the whole run are compared, not the queue, which is empty both when nothing was
  // given and when all was taken: two questions against one answer is a fault.
  if (questionsSeen_ > messageAnswersGiven_) {
    // The newest box may be a plain notice, so the latest question is searched for.
    const MessageBoxCall* last = nullptr;
    for (const auto& b : boxes)
      if (b.buttons == TQ_MB_OKCANCEL) last = &b;
    fail(line, "the dialog asked " + Quoted(last ? last->text : "") + " (" +
                   Quoted(last ? last->title : "") +
                   ") and the script gives no answer before this line (answer ok or cancel)");
    messageAnswersGiven_ = questionsSeen_;
    return false;
  }
  if (requests.size() > fileAnswersGiven_) {
    const FileRequestCall& r = requests.back();
    fail(line, "the dialog asked for a file (" + Quoted(r.title) + ", " + Quoted(r.filter) +
                   ") and the script gives no answer before this line (answer file PATH or "
                   "no-file)");
    return false;
  }
  return true;
}

void DialogScriptRunner::drive(const TQDialogSession& s) {
  // Boxes shown before this dialog opened are charged to the next action to run, since an answer
  // would have to stand before it.
  const int openedAt = next_ < script_.actions.size() ? script_.actions[next_].line : lastLine();
  if (failed_ || !review(openedAt, &s)) return;
  // A script without actions leaves the interface at once, as with Cancel: the scene is then
  // saved with the blocks the module loaded, unchanged by any dialog.
  if (script_.actions.empty()) return;
  while (!failed_ && s.isOpen(s.data)) {
    if (next_ >= script_.actions.size()) {
      fail(lastLine(), "the script ends while the dialog " + dialogName(s) + " is still open");
      return;
    }
    // next_ moves on before the action runs, because the action may open a child whose own drive
    // starts at next_. If a press is action 4, the child begins at 5; when it closes after 6, the
    // parent goes on at 7.
    const ScriptAction& a = script_.actions[next_++];
    if (!perform(a, s)) return;
    // Also stops this level when a child failed during the action, even if the session reported it
    // done.
    if (!review(a.line, &s)) return;
  }
}

// Answers are only queued and need no control or row, so they return before the lookup; the host
// uses them when a later action asks. False means a fault is already recorded.
bool DialogScriptRunner::perform(const ScriptAction& a, const TQDialogSession& s) {
  void* d = s.data;
  switch (a.verb) {
    case ScriptVerb::AnswerOk:
    case ScriptVerb::AnswerCancel:
      host_.queueMessageAnswer(a.verb == ScriptVerb::AnswerOk ? TQ_ID_OK : TQ_ID_CANCEL);
      messageAnswerLines_.push_back(a.line);
      ++messageAnswersGiven_;
      return true;
    case ScriptVerb::AnswerWarning:
      warningAnswerLines_.push_back(a.line);
      return true;
    case ScriptVerb::AnswerFile:
    case ScriptVerb::AnswerNoFile:
      host_.queueFileAnswer(a.verb == ScriptVerb::AnswerFile ? a.text : std::string());
      fileAnswerLines_.push_back(a.line);
      ++fileAnswersGiven_;
      return true;
    case ScriptVerb::Dialog: {
      const std::string caption = s.caption(d);
      const std::string title = s.title(d);
      // The match is exact, on the caption, the title or the resource id in decimal, so a dialog
      // with id 120 answers to "120".
      if (a.text == caption || a.text == title || a.text == std::to_string(s.resourceId(d)))
        return true;
      fail(a.line, "the dialog " + Quoted(a.text) + " is not open (the open dialog is " +
                       Quoted(caption) + ")");
      return false;
    }
    case ScriptVerb::Close:
      return result(a, s, TQ_NO_CONTROL, s.close(d));
    case ScriptVerb::Expect:
      return check(a, s);
    default:
      break;
  }
  std::int32_t id = TQ_NO_CONTROL;
  if (!control(a, s, id)) return false;
  std::int32_t r = -1;
  switch (a.verb) {
    case ScriptVerb::Click:
      // row fills r before the session call reads it, and its failure skips that call; the other
      // row verbs rely on the same order.
      return row(a, s, id, r) && result(a, s, id, s.clickRow(d, id, r, a.keys));
    case ScriptVerb::Select:
      return row(a, s, id, r) && result(a, s, id, s.setRowSelection(d, id, r, 1));
    case ScriptVerb::Deselect:
      return row(a, s, id, r) && result(a, s, id, s.setRowSelection(d, id, r, 0));
    case ScriptVerb::Focus:
      return row(a, s, id, r) && result(a, s, id, s.moveFocusRow(d, id, r));
    case ScriptVerb::DoubleClick:
      return row(a, s, id, r) && result(a, s, id, s.doubleClickRow(d, id, r, a.keys));
    case ScriptVerb::Type:
      return result(a, s, id, s.typeText(d, id, a.text.c_str()));
    case ScriptVerb::Leave:
      return result(a, s, id, s.leaveField(d, id));
    case ScriptVerb::Tick:
      return result(a, s, id, s.tick(d, id, 1));
    case ScriptVerb::Untick:
      return result(a, s, id, s.tick(d, id, 0));
    case ScriptVerb::Choose:
      return result(a, s, id, s.chooseRadio(d, id));
    case ScriptVerb::Press:
      return result(a, s, id, s.press(d, id));
    default:
      return true;
  }
}

bool DialogScriptRunner::control(const ScriptAction& a, const TQDialogSession& s,
                                 std::int32_t& id) {
  id = s.findControl(s.data, a.control.c_str());
  if (id != TQ_NO_CONTROL) return true;
  fail(a.line, "the dialog " + dialogName(s) + " has no control " + Quoted(a.control) +
                   ControlList(s, a.control));
  return false;
}

bool DialogScriptRunner::row(const ScriptAction& a, const TQDialogSession& s, std::int32_t id,
                             std::int32_t& r) {
  // A combo box passes as a list here. r is a zero-based index and is meaningful only when the
  // method returns true.
  const std::int32_t kind = s.controlKind(s.data, id);
  if (kind != TQ_CTL_LIST && kind != TQ_CTL_COMBO) {
    fail(a.line, Quoted(a.control) + " is " + KindWords(kind) + ", not a list");
    return false;
  }
  const std::int32_t rows = s.rowCount(s.data, id);
  if (a.row.byFrame) {
    r = FrameRow(s, id, rows, a.row.number);
    if (r >= 0) return true;
  } else if (a.row.byNumber) {
    // #3 of 5 rows becomes index 2, and #6 falls through to the fault. The comparison is made in
    // 64 bits, before the narrowing, so a huge number cannot wrap to a real row.
    if (a.row.number <= rows) {
      r = std::int32_t(a.row.number - 1);
      return true;
    }
  } else {
    r = s.findRow(s.data, id, a.row.text.c_str());
    if (r >= 0) return true;
  }
  std::string meant;
  if (!a.row.byFrame && !a.row.byNumber) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < rows; ++i) {
      const char* text = s.rowText(s.data, id, i);
      texts.emplace_back(text ? text : "");
    }
    meant = DidYouMean(a.row.text, texts);
  }
  fail(a.line, "the list " + Quoted(a.control) + " has no row " + DescribeRow(a.row) + " (it has " +
                   std::to_string(rows) + " rows)" + meant);
  return false;
}

bool DialogScriptRunner::result(const ScriptAction& a, const TQDialogSession& s, std::int32_t id,
                                std::int32_t code) {
  const std::string name = id == TQ_NO_CONTROL ? std::string("the dialog") : Quoted(a.control);
  switch (code) {
    case TQ_ACT_DONE:
      return true;
    case TQ_ACT_NO_CONTROL:
      fail(a.line, "the dialog " + dialogName(s) + " has no control " + name);
      return false;
    case TQ_ACT_WRONG_KIND:
      fail(a.line, name + " is " + KindWords(s.controlKind(s.data, id)) + ": it cannot be " +
                       VerbWord(a.verb));
      return false;
    case TQ_ACT_NO_ROW:
      fail(a.line, "the list " + name + " has no row " + DescribeRow(a.row));
      return false;
    case TQ_ACT_DISABLED:
      fail(a.line, name + " is disabled");
      return false;
    case TQ_ACT_CLOSED:
      fail(a.line, "the dialog " + dialogName(s) + " has already closed");
      return false;
    default:
      fail(a.line, "the module could not complete the action");
      return false;
  }
}

bool DialogScriptRunner::check(const ScriptAction& a, const TQDialogSession& s) {
  void* d = s.data;
  const auto expectText = [&](const std::string& what, const std::string& found) {
    if (found == a.text) return true;
    fail(a.line, "expected " + what + " " + Quoted(a.text) + ", found " + Quoted(found));
    return false;
  };
  // Title and message expectations name no control, so they come before the lookup, which would
  // fail the action.
  if (a.check == ScriptCheck::Title) return expectText("the title", s.title(d));
  if (a.check == ScriptCheck::Message) {
    const auto& boxes = host_.messageBoxes();
    // The newest box counts whatever its kind and whichever dialog showed it, including one from
    // an earlier action.
    if (boxes.empty()) {
      fail(a.line, "expected the message " + Quoted(a.text) + ", but none was shown");
      return false;
    }
    return expectText("the latest message", boxes.back().text);
  }
  std::int32_t id = TQ_NO_CONTROL;
  if (!control(a, s, id)) return false;
  const std::string name = Quoted(a.control);
  const auto expectState = [&](bool ok, const char* state) {
    if (ok) return true;
    fail(a.line, "expected " + name + " to be " + state);
    return false;
  };
  std::int32_t r = -1;
  switch (a.check) {
    case ScriptCheck::Text:
      return expectText("the text of " + name, s.text(d, id));
    case ScriptCheck::Enabled:
      return expectState(s.isEnabled(d, id) != 0, "enabled");
    case ScriptCheck::Disabled:
      return expectState(s.isEnabled(d, id) == 0, "disabled");
    case ScriptCheck::Checked:
      return expectState(s.isChecked(d, id) != 0, "checked");
    case ScriptCheck::Unchecked:
      return expectState(s.isChecked(d, id) == 0, "unchecked");
    case ScriptCheck::Focus: {
      const std::int32_t focus = s.focus(d);
      if (focus == id) return true;
      fail(a.line, "expected the focus on " + name + ", found it on " +
                       (focus == TQ_NO_CONTROL ? std::string("no control")
                                               : "control " + std::to_string(focus)));
      return false;
    }
    case ScriptCheck::Selected:
      if (!row(a, s, id, r)) return false;
      return expectState(s.isRowSelected(d, id, r) != 0,
                         ("selected at row " + DescribeRow(a.row)).c_str());
    case ScriptCheck::Unselected:
      if (!row(a, s, id, r)) return false;
      return expectState(s.isRowSelected(d, id, r) == 0,
                         ("unselected at row " + DescribeRow(a.row)).c_str());
    case ScriptCheck::Rows: {
      const std::int32_t rows = s.rowCount(d, id);
      if (rows == a.count) return true;
      fail(a.line, "expected " + std::to_string(a.count) + " rows in " + name + ", found " +
                       std::to_string(rows));
      return false;
    }
    case ScriptCheck::Row:
      if (!row(a, s, id, r)) return false;
      return expectText("row " + DescribeRow(a.row) + " of " + name, s.rowText(d, id, r));
    default:
      return true;
  }
}

bool DialogScriptRunner::finish() {
  if (failed_) return false;
  // review comes first to drop the answer lines already taken; without a session no box can count
  // as a refused field.
  if (!review(lastLine())) return false;
  // Answer lines after the last dialog has closed are caught here too, as they were never
  // performed.
  if (next_ < script_.actions.size()) {
    fail(script_.actions[next_].line, "no dialog is open (the interface has closed)");
    return false;
  }
  if (!messageAnswerLines_.empty()) {
    fail(messageAnswerLines_.front(), "no message box took this answer");
    return false;
  }
  if (!warningAnswerLines_.empty()) {
    fail(warningAnswerLines_.front(), "no field or dialog refused a value after this answer");
    return false;
  }
  if (!fileAnswerLines_.empty()) {
    fail(fileAnswerLines_.front(), "no file request took this answer");
    return false;
  }
  return true;
}

}  // namespace tqhost
