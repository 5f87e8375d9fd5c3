// HeadlessWindow: a dialog's window without a screen. It keeps every control's state (text,
// enabled, checked, rows with their selection, focus row and anchor, the keyboard focus) as
// the platform's controls would, answers the dialog's calls (DialogWindow), and offers the
// user's actions to a driver: each action changes the state as the platform would and sends
// the dialog the notifications the platform sends, in the same order. Actions report why
// they could not be done instead of doing something else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog.h"
#include "dialog_window.h"
#include "headless/row_sequence.h"

namespace tq::ui {

// Why a user action was not performed.
enum class ActionResult {
  Done = 0,
  NoControl = 1,  // the dialog has no control with that id
  WrongKind = 2,  // the control does not take that action (typing into a button, ...)
  NoRow = 3,      // the row is outside the list
  Disabled = 4,   // the control is disabled
  Closed = 5,     // the dialog has already ended
};

// Keys held during a click on a list row.
enum Keys : int { kNoKeys = 0, kShift = 1, kControl = 2 };

class HeadlessWindow final : public DialogWindow {
 public:
  explicit HeadlessWindow(Dialog& dialog);

  Dialog& dialog() const { return dialog_; }
  const DialogTemplate& dialogTemplate() const { return dialog_.dialogTemplate(); }
  bool isOpen() const { return !ended_; }
  int result() const { return result_; }
  // How often the dialog asked to be brought to the top.
  int raisedCount() const { return raised_; }
  void noteRaised() { ++raised_; }

  // Called by the backend after the dialog's initialisation: focus on the first control
  // the tab key reaches, unless the dialog placed the focus itself.
  void placeInitialFocus();

  // Resolves a control named by its decimal id or by its caption, ignoring case, '&' marks
  // and runs of blanks; a label's caption names the control that follows it (the one its
  // mnemonic reaches). kNoId when nothing matches.
  int findControl(std::string_view name) const;
  // The controls a driver can act on, in template order (labels only name the control
  // after them), and the name findControl finds each by: its caption without '&' marks,
  // its label's, or its decimal id when no caption reaches it.
  std::vector<int> namedControls() const;
  std::string nameOf(int id) const;
  bool hasControl(int id) const { return controlIndex(id) >= 0; }
  ControlKind kind(int id) const;
  // First row whose text equals text exactly; -1 when none.
  int findRow(int id, std::string_view text) const;
  bool isTextSelected(int id) const;

  // User actions. A click on a list row: alone it selects only that row; with kControl it
  // toggles the row; with kShift it selects the rows from the anchor to it (adding to the
  // selection with kControl too). The row takes the focus mark; a click without kShift
  // also moves the anchor. On a combo box it makes the row current. Either way the dialog
  // hears SelectionChanged (list boxes only when they notify).
  ActionResult clickRow(int id, int row, int keys = kNoKeys);
  // Selects or deselects one row alone, leaving the others (control-click with a known end
  // state); the row takes the focus mark and the anchor.
  ActionResult setRowSelection(int id, int row, bool selected);
  // Moves the focus mark without changing the selection (control and arrow keys).
  ActionResult moveFocusRow(int id, int row);
  // The first click as clickRow with the keys, except that with kControl the row ends
  // selected; then DoubleClicked (list boxes only when they notify).
  ActionResult doubleClickRow(int id, int row, int keys = kNoKeys);
  // Puts the focus in an edit field (or a combo box's edit part) and replaces its text.
  ActionResult typeText(int id, std::string_view text);
  // Moves the focus from the field to the next control the tab key reaches; nothing when
  // the field does not have the focus.
  ActionResult leaveField(int id);
  // Clicks a check box when its state differs from ticked.
  ActionResult tick(int id, bool ticked);
  // Clicks a radio button: it becomes checked and the others of its group clear.
  ActionResult chooseRadio(int id);
  // Clicks a push button (or a check box or radio button). The button takes the focus
  // first; when the field that loses it takes the focus back, the click is lost, as on the
  // platform.
  ActionResult press(int id);
  // The platform's close request (system menu, Escape): the dialog hears Cancel.
  ActionResult close();

  // DialogWindow.
  void setTitle(std::string_view title) override { title_ = title; }
  std::string title() const override { return title_; }
  void setText(int id, std::string_view text) override;
  std::string text(int id) const override;
  void setEnabled(int id, bool enabled) override;
  bool isEnabled(int id) const override;
  void setChecked(int id, bool checked) override;
  bool isChecked(int id) const override;
  void setFocus(int id) override;
  int focus() const override { return focus_; }
  void selectAllText(int id) override;
  int rowCount(int id) const override;
  int addRow(int id, std::string_view text, std::uintptr_t data) override;
  int insertRow(int id, int index, std::string_view text, std::uintptr_t data) override;
  void deleteRow(int id, int row) override;
  void clearRows(int id) override;
  std::string rowText(int id, int row) const override;
  std::uintptr_t rowData(int id, int row) const override;
  int findRowPrefix(int id, std::string_view prefix) const override;
  bool isRowSelected(int id, int row) const override;
  void setRowSelected(int id, int row, bool selected) override;
  int selectedRowCount(int id) const override;
  int focusRow(int id) const override;
  int currentRow(int id) const override;
  void setCurrentRow(int id, int row) override;
  void endDialog(int result) override;

 private:
  // A row in list order.
  struct Row {
    std::string text;
    std::uintptr_t data = 0;
    bool selected = false;
  };
  struct Control {
    const ControlTemplate* source = nullptr;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool textSelected = false;
    RowSequence<Row> rows;
    int focusRow = 0;
    int anchorRow = 0;
    bool focusPlaced = false;  // until the user moves it, the mark stays on the top row
    int current = -1;          // combo boxes
  };

  int controlIndex(int id) const;
  Control* control(int id);
  const Control* control(int id) const;
  bool isList(const Control& c) const { return c.source->kind == ControlKind::ListBox; }
  bool isCombo(const Control& c) const { return c.source->kind == ControlKind::ComboBox; }
  // Checks shared by the actions: open, the control exists, is enabled, is of the kind.
  ActionResult check(int id, std::initializer_list<ControlKind> kinds) const;
  // Moves the keyboard focus, telling an edit field that loses it.
  void moveFocus(int id);
  void notify(int id, Notification n);
  int insertAt(Control& c, int index, std::string_view text, std::uintptr_t data);
  static const std::string& textOf(const Control&, const Row& row) { return row.text; }
  int nextTabStop(int after) const;

  Dialog& dialog_;
  std::vector<Control> controls_;
  std::string title_;
  int focus_ = -1;
  bool inKillFocus_ = false;
  bool ended_ = false;
  int result_ = kIdCancel;
  int raised_ = 0;
};

}  // namespace tq::ui
