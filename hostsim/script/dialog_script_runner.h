// DialogScriptRunner: performs a dialog script on the module's dialogs, as the host's dialog
// driver (LayoutHost::setDialogDriver). Each modal dialog the module runs takes the script's
// next lines until it closes; an action that opens a child dialog returns once the child's
// lines are done and it has closed. Answer lines queue the host's answers to the next file
// requests and OK/Cancel message boxes, which must come before the action that asks.
//
// The first fault stops the run: an action naming a control or row the dialog does not
// have (the message lists the names that work), a dialog that is not open, an action the
// control does not take, a failed expect, a question the script leaves unanswered, a field
// that refuses a value without an "answer warning" before, an answer nobody took, or the
// script ending while a dialog is still open (a script without any action is not a fault:
// it leaves the interface at once, as with Cancel). From then on every dialog is left at once (so
// it cancels) and error() tells the line and what went wrong. Message boxes are logged as
// they appear.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

#include "dialog_script.h"
#include "layout_host.h"
#include "platform_ui.h"

namespace tqhost {

class DialogScriptRunner {
 public:
  // log: where message boxes are reported, or null.
  DialogScriptRunner(const DialogScript& script, LayoutHost& host, std::FILE* log);

  void drive(const TQDialogSession& session);
  // After the activation returned: the rest of the script must be empty and every answer
  // taken. False when the run failed.
  bool finish();

  bool failed() const { return failed_; }
  const ScriptError& error() const { return error_; }

 private:
  void fail(int line, std::string message);
  // One line on the open dialog; false when it failed.
  bool perform(const ScriptAction& a, const TQDialogSession& s);
  bool check(const ScriptAction& a, const TQDialogSession& s);
  bool control(const ScriptAction& a, const TQDialogSession& s, std::int32_t& id);
  bool row(const ScriptAction& a, const TQDialogSession& s, std::int32_t id, std::int32_t& r);
  bool result(const ScriptAction& a, const TQDialogSession& s, std::int32_t id, std::int32_t code);
  // Reports new message boxes; fails when a question went without an answer, a field of
  // the open dialog s refused a value the script did not expect (answer warning), or a
  // file answer did not fit the module's buffer.
  bool review(int line, const TQDialogSession* s = nullptr);
  std::string dialogName(const TQDialogSession& s) const;
  // The line faults at the end of the script are reported on (1 for an empty script).
  int lastLine() const { return script_.lineCount > 0 ? script_.lineCount : 1; }

  const DialogScript& script_;
  LayoutHost& host_;
  std::FILE* log_;
  std::size_t next_ = 0;
  bool failed_ = false;
  ScriptError error_;
  std::size_t boxesSeen_ = 0;
  std::size_t questionsSeen_ = 0;
  std::deque<int> fileAnswerLines_;     // lines of the file answers given, oldest first
  std::deque<int> messageAnswerLines_;  // lines of the message answers given
  std::deque<int> warningAnswerLines_;  // lines of the expected warnings not yet shown
  std::size_t requestsSeen_ = 0;
  std::size_t fileAnswersGiven_ = 0;
  std::size_t messageAnswersGiven_ = 0;
};

}  // namespace tqhost
