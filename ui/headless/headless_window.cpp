/*
 * Keeps a dialog's controls in memory and plays the user's part on them. The user actions, such as
 * clickRow, typeText and press, first pass check, then move the focus, change the control's state
 * and report to the dialog through notify. The calls a dialog makes on its window change state
 * without a report, except that setFocus may cause a KillFocus. A handler can end the dialog or
 * move the focus in the middle of an action, so actions look at ended_ again after moveFocus. Once
 * the dialog has ended, nothing more is reported to it.
 */
#include "headless/headless_window.h"

#include <algorithm>

#include "field_parsing.h"
#include "row_order.h"

namespace tq::ui {

namespace {

// Drops the marks of shortcut letters: "&Add" becomes "Add", a doubled mark as in "A && B" leaves
// one '&', and a mark at the very end vanishes.
std::string withoutMnemonics(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    else if (caption[i] == '&')
      continue;
    out += caption[i];
  }
  return out;
}

// The form in which a typed name meets a caption: no '&' marks, small letters, one blank
// for every run of blanks and none at the ends, so "press add all" finds ">> Add  All >>".
std::string normalName(std::string_view name) {
  std::string out;
  for (char c : withoutMnemonics(name)) {
    if (c == ' ' || c == '\t') {
      // Looking at the last character written folds a run of blanks into one and keeps blanks off
      // the front; the one that may remain at the end is removed after the loop.
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool isLabel(ControlKind k) {
  return k == ControlKind::StaticText || k == ControlKind::GroupBox || k == ControlKind::Icon;
}

bool takesFocus(ControlKind k) {
  return !isLabel(k);
}

}  // namespace

HeadlessWindow::HeadlessWindow(Dialog& dialog) : dialog_(dialog) {
  const DialogTemplate& t = dialog.dialogTemplate();
  title_ = t.caption;
  controls_.reserve(t.controls.size());
  for (const ControlTemplate& source : t.controls) {
    Control c;
    // Points into the template's own control array, which must outlive the window. The methods
    // below also hold references into controls_ while handlers run, so the vector must not grow
    // after this loop.
    c.source = &source;
    c.text = source.caption;
    c.enabled = !(source.styles & kDisabled);
    controls_.push_back(std::move(c));
  }
}

int HeadlessWindow::controlIndex(int id) const {
  if (id == kNoId) return -1;
  // When several controls share an id, the first one is reached.
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].source->id == id) return int(i);
  return -1;
}

HeadlessWindow::Control* HeadlessWindow::control(int id) {
  const int i = controlIndex(id);
  return i < 0 ? nullptr : &controls_[std::size_t(i)];
}

const HeadlessWindow::Control* HeadlessWindow::control(int id) const {
  const int i = controlIndex(id);
  return i < 0 ? nullptr : &controls_[std::size_t(i)];
}

ControlKind HeadlessWindow::kind(int id) const {
  const Control* c = control(id);
  return c ? c->source->kind : ControlKind::StaticText;
}

// Tries the name as an id first, then as a caption. A label stands for the next control that is no
// label and has an id: "Name:" followed by edit field 1001 finds 1001. The comparison uses the
// current text, so a caption changed by setText is found under its new wording.
int HeadlessWindow::findControl(std::string_view name) const {
  if (name.empty()) return kNoId;
  std::int32_t id = 0;
  // A number that is no control's id goes on to the captions, so a button captioned "7" can still
  // be found.
  if (ReadFieldInteger(name, id) && hasControl(id)) return id;
  const std::string wanted = normalName(name);
  if (wanted.empty()) return kNoId;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    if (normalName(c.text) != wanted) continue;
    if (!isLabel(c.source->kind)) return c.source->id;
    for (std::size_t j = i + 1; j < controls_.size(); ++j)
      if (!isLabel(controls_[j].source->kind) && controls_[j].source->id != kNoId)
        return controls_[j].source->id;
    if (c.source->id != kNoId) return c.source->id;
  }
  return kNoId;
}

std::vector<int> HeadlessWindow::namedControls() const {
  std::vector<int> ids;
  for (const Control& c : controls_)
    if (!isLabel(c.source->kind) && c.source->id != kNoId) ids.push_back(c.source->id);
  return ids;
}

// Walks back from the control over the labels directly before it and stops at any other control. A
// name is accepted only if findControl leads from it to this id, which rejects captions shared
// with an earlier control; otherwise the id in digits serves, which findControl reads as well.
std::string HeadlessWindow::nameOf(int id) const {
  const int at = controlIndex(id);
  if (at < 0) return {};
  // A caption of its own, or the label before it that names it.
  for (int i = at; i >= 0; --i) {
    const Control& c = controls_[std::size_t(i)];
    if (i < at && !isLabel(c.source->kind)) break;
    const std::string name = withoutMnemonics(c.source->caption);
    if (!name.empty() && findControl(name) == id) return name;
  }
  return std::to_string(id);
}

int HeadlessWindow::findRow(int id, std::string_view text) const {
  const Control* c = control(id);
  if (!c) return -1;
  // The function given to visit returns true to go on, so the walk stops at the first equal row; a
  // result equal to the row count means none matched. Unlike findRowPrefix, this compares the
  // whole text and its case.
  const std::size_t r = c->rows.visit([&](const Row& row) { return textOf(*c, row) != text; });
  return r < c->rows.size() ? int(r) : -1;
}

bool HeadlessWindow::isTextSelected(int id) const {
  const Control* c = control(id);
  return c && c->textSelected;
}

void HeadlessWindow::notify(int id, Notification n) {
  if (!ended_) dialog_.notify(id, n);
}

// The new focus is in place before the old edit field reports KillFocus, so a handler that refuses
// the value can put the focus back with setFocus. That inner move must not report another
// KillFocus, or two failing fields could keep sending the focus to each other; inKillFocus_
// prevents it.
void HeadlessWindow::moveFocus(int id) {
  if (id == focus_) return;
  const int old = focus_;
  focus_ = id;
  const Control* previous = control(old);
  if (!previous || previous->source->kind != ControlKind::EditField || inKillFocus_) return;
  inKillFocus_ = true;
  notify(old, Notification::KillFocus);
  inKillFocus_ = false;
}

int HeadlessWindow::nextTabStop(int after) const {
  const int start = controlIndex(after);
  const int n = int(controls_.size());
  for (int step = 1; step <= n; ++step) {
    // Adding n keeps the index from going negative and the remainder wraps it. For kNoId start is
    // -1, so the search begins at control 0; with 3 controls and start 2, step 1 gives 6 % 3 = 0.
    // The last step comes back to the starting control, which is then its own successor if no
    // other qualifies.
    const Control& c = controls_[std::size_t((start + step + n) % n)];
    if (takesFocus(c.source->kind) && c.enabled && !(c.source->styles & kNoTabStop) &&
        c.source->id != kNoId)
      return c.source->id;
  }
  return -1;
}

void HeadlessWindow::placeInitialFocus() {
  // A focus set by the dialog's onInit is kept.
  if (focus_ == -1) focus_ = nextTabStop(kNoId);
}

// The order decides which result a caller sees: a disabled control of the wrong kind answers
// WrongKind, and after the end every action answers Closed, whatever the id.
ActionResult HeadlessWindow::check(int id, std::initializer_list<ControlKind> kinds) const {
  if (ended_) return ActionResult::Closed;
  const Control* c = control(id);
  if (!c) return ActionResult::NoControl;
  if (std::find(kinds.begin(), kinds.end(), c->source->kind) == kinds.end())
    return ActionResult::WrongKind;
  if (!c->enabled) return ActionResult::Disabled;
  return ActionResult::Done;
}

ActionResult HeadlessWindow::clickRow(int id, int row, int keys) {
  if (auto r = check(id, {ControlKind::ListBox, ControlKind::ComboBox}); r != ActionResult::Done)
    return r;
  Control& c = *control(id);
  if (row < 0 || row >= int(c.rows.size())) return ActionResult::NoRow;
  moveFocus(id);
  if (ended_) return ActionResult::Done;
  if (isCombo(c)) {
    // The row and the edit text are set before the report, so the handler reads the new choice.
    setCurrentRow(id, row);
    notify(id, Notification::SelectionChanged);
    return ActionResult::Done;
  }
  const bool extended = (c.source->styles & kExtendedSelection) != 0;
  // Without extended selection shift and control mean nothing, and the click selects just this
  // row.
  if (!extended) keys = kNoKeys;
  if (keys & kShift) {
    // The anchor stays where the last click without shift put it, so ranges turn around it: with
    // anchor 2, a shift-click on 5 selects 2 to 5, and one on 0 then selects 0 to 2. Holding
    // control as well keeps the rows outside the range as they were.
    const int lo = std::min(c.anchorRow, row);
    const int hi = std::max(c.anchorRow, row);
    int r = 0;
    c.rows.forEach([&](Row& each) {
      if (r >= lo && r <= hi)
        each.selected = true;
      else if (!(keys & kControl))
        each.selected = false;
      ++r;
    });
  } else if (keys & kControl) {
    c.rows[std::size_t(row)].selected = !c.rows[std::size_t(row)].selected;
    c.anchorRow = row;
  } else {
    c.rows.forEach([](Row& r) { r.selected = false; });
    c.rows[std::size_t(row)].selected = true;
    c.anchorRow = row;
  }
  c.focusRow = row;
  // From now on the mark belongs to a row, and insertAt moves it along when rows are added above.
  c.focusPlaced = true;
  // Sent even when the click left the selection as it was; setRowSelection reports only a change.
  if (c.source->styles & kNotify) notify(id, Notification::SelectionChanged);
  return ActionResult::Done;
}

ActionResult HeadlessWindow::setRowSelection(int id, int row, bool selected) {
  if (auto r = check(id, {ControlKind::ListBox, ControlKind::ComboBox}); r != ActionResult::Done)
    return r;
  Control& c = *control(id);
  if (row < 0 || row >= int(c.rows.size())) return ActionResult::NoRow;
  if (isCombo(c)) {
    // A combo box has one current row and no user action here that takes it away.
    if (!selected) return ActionResult::WrongKind;
    return clickRow(id, row);
  }
  // Goes through a click so that the row selected before is cleared.
  if (!(c.source->styles & kExtendedSelection) && selected) return clickRow(id, row);
  moveFocus(id);
  if (ended_) return ActionResult::Done;
  const bool changed = c.rows[std::size_t(row)].selected != selected;
  c.rows[std::size_t(row)].selected = selected;
  c.focusRow = row;
  c.anchorRow = row;
  c.focusPlaced = true;
  if (changed && (c.source->styles & kNotify)) notify(id, Notification::SelectionChanged);
  return ActionResult::Done;
}

ActionResult HeadlessWindow::moveFocusRow(int id, int row) {
  if (auto r = check(id, {ControlKind::ListBox}); r != ActionResult::Done) return r;
  Control& c = *control(id);
  if (row < 0 || row >= int(c.rows.size())) return ActionResult::NoRow;
  moveFocus(id);
  if (ended_) return ActionResult::Done;
  // The selection and the anchor stay, and nothing is reported.
  c.focusRow = row;
  c.focusPlaced = true;
  return ActionResult::Done;
}

ActionResult HeadlessWindow::doubleClickRow(int id, int row, int keys) {
  if (auto r = check(id, {ControlKind::ListBox}); r != ActionResult::Done) return r;
  Control& c = *control(id);
  if (row < 0 || row >= int(c.rows.size())) return ActionResult::NoRow;
  // A control-click toggles, which would deselect a row already selected; selecting it outright
  // leaves it selected for the DoubleClicked handler. SelectionChanged may come first and end the
  // dialog, hence the second test of ended_.
  const ActionResult r = (keys & kControl) && (c.source->styles & kExtendedSelection)
                             ? setRowSelection(id, row, true)
                             : clickRow(id, row, keys);
  if (r != ActionResult::Done || ended_) return r;
  if (c.source->styles & kNotify) notify(id, Notification::DoubleClicked);
  return ActionResult::Done;
}

ActionResult HeadlessWindow::typeText(int id, std::string_view text) {
  if (auto r = check(id, {ControlKind::EditField, ControlKind::ComboBox}); r != ActionResult::Done)
    return r;
  moveFocus(id);
  if (ended_) return ActionResult::Done;
  Control& c = *control(id);
  // Replaces the whole text and reports nothing; a dialog hears of an edit field's new text when
  // the focus leaves it. In a combo box the current row stays as it was.
  c.text = text;
  c.textSelected = false;
  return ActionResult::Done;
}

ActionResult HeadlessWindow::leaveField(int id) {
  if (auto r = check(id, {ControlKind::EditField, ControlKind::ComboBox}); r != ActionResult::Done)
    return r;
  // Does nothing when the focus is elsewhere. If the field is the sole tab stop, nextTabStop
  // returns it again and no KillFocus is sent.
  if (focus_ == id) moveFocus(nextTabStop(id));
  return ActionResult::Done;
}

ActionResult HeadlessWindow::tick(int id, bool ticked) {
  if (auto r = check(id, {ControlKind::CheckBox}); r != ActionResult::Done) return r;
  // Pressing toggles, so a box already in the wanted state must not be pressed. A box without
  // kAutoCheck changes only if the dialog's handler sets it.
  if (control(id)->checked == ticked) return ActionResult::Done;
  return press(id);
}

ActionResult HeadlessWindow::chooseRadio(int id) {
  if (auto r = check(id, {ControlKind::RadioButton}); r != ActionResult::Done) return r;
  return press(id);
}

ActionResult HeadlessWindow::press(int id) {
  if (auto r = check(id, {ControlKind::PushButton, ControlKind::DefaultPushButton,
                          ControlKind::CheckBox, ControlKind::RadioButton});
      r != ActionResult::Done)
    return r;
  moveFocus(id);
  // A KillFocus handler that took the focus back, say to a field with a bad value, swallows the
  // click: nothing is checked or reported, yet the answer is Done.
  if (ended_ || focus_ != id) return ActionResult::Done;
  Control& c = *control(id);
  if (c.source->kind == ControlKind::CheckBox && (c.source->styles & kAutoCheck)) {
    c.checked = !c.checked;
  } else if (c.source->kind == ControlKind::RadioButton && (c.source->styles & kAutoCheck)) {
    // The group: the run of radio buttons around this one, bounded by group starts.
    const int self = controlIndex(id);
    // With radio buttons A, B, C and D, where A and D start groups, pressing C walks back to A,
    // then forward until D stops it, leaving C alone checked. Pressing D starts at D itself, which
    // is why the start test skips the first button.
    int first = self;
    while (first > 0 && !(controls_[std::size_t(first)].source->styles & kGroupStart) &&
           controls_[std::size_t(first - 1)].source->kind == ControlKind::RadioButton)
      --first;
    for (int i = first; i < int(controls_.size()); ++i) {
      Control& other = controls_[std::size_t(i)];
      if (other.source->kind != ControlKind::RadioButton ||
          (i != first && (other.source->styles & kGroupStart)))
        break;
      other.checked = i == self;
    }
  }
  notify(id, Notification::Clicked);
  return ActionResult::Done;
}

ActionResult HeadlessWindow::close() {
  if (ended_) return ActionResult::Closed;
  notify(kIdCancel, Notification::Clicked);
  // Done means the request was delivered; the dialog may have chosen to stay, so callers ask
  // isOpen.
  return ActionResult::Done;
}

void HeadlessWindow::setText(int id, std::string_view text) {
  if (Control* c = control(id)) {
    c->text = text;
    c->textSelected = false;
  }
}

std::string HeadlessWindow::text(int id) const {
  const Control* c = control(id);
  return c ? c->text : std::string();
}

void HeadlessWindow::setEnabled(int id, bool enabled) {
  if (Control* c = control(id)) c->enabled = enabled;
}

bool HeadlessWindow::isEnabled(int id) const {
  const Control* c = control(id);
  return c && c->enabled;
}

void HeadlessWindow::setChecked(int id, bool checked) {
  if (Control* c = control(id)) c->checked = checked;
}

bool HeadlessWindow::isChecked(int id) const {
  const Control* c = control(id);
  return c && c->checked;
}

void HeadlessWindow::setFocus(int id) {
  // -1 takes the focus from every control; an unknown id is ignored.
  if (id == -1 || hasControl(id)) moveFocus(id);
}

void HeadlessWindow::selectAllText(int id) {
  if (Control* c = control(id)) c->textSelected = true;
}

int HeadlessWindow::rowCount(int id) const {
  const Control* c = control(id);
  return c ? int(c->rows.size()) : 0;
}

int HeadlessWindow::insertAt(Control& c, int index, std::string_view text, std::uintptr_t data) {
  const int n = int(c.rows.size());
  // Any index out of range, not just -1, means the end.
  if (index < 0 || index > n) index = n;
  c.rows.insert(std::size_t(index), Row{std::string(text), data, false});
  // The mark and the anchor follow their rows: a mark on row 2 moves to 3 when a row goes in at 1.
  // In an empty box both stay 0, since moving them would point past the single new row. A mark the
  // user has not placed stays on the top row.
  if (n > 0 && c.focusPlaced && index <= c.focusRow) ++c.focusRow;
  if (n > 0 && c.focusPlaced && index <= c.anchorRow) ++c.anchorRow;
  if (c.current >= index) ++c.current;
  return index;
}

int HeadlessWindow::addRow(int id, std::string_view text, std::uintptr_t data) {
  Control* c = control(id);
  if (!c || (!isList(*c) && !isCombo(*c))) return -1;
  int index = int(c->rows.size());
  if (c->source->styles & kSorted) {
    // After every row that sorts before it or with it, found by halving as the platform
    // does, so filling a long list stays quick.
    index = int(c->rows.countBefore(
        [&](const Row& r) { return CompareRowText(text, textOf(*c, r)) >= 0; }));
  }
  return insertAt(*c, index, text, data);
}

int HeadlessWindow::insertRow(int id, int index, std::string_view text, std::uintptr_t data) {
  Control* c = control(id);
  if (!c || (!isList(*c) && !isCombo(*c))) return -1;
  return insertAt(*c, index, text, data);
}

void HeadlessWindow::deleteRow(int id, int row) {
  Control* c = control(id);
  if (!c || row < 0 || row >= int(c->rows.size())) return;
  c->rows.erase(std::size_t(row));
  const int last = int(c->rows.size()) - 1;
  if (row < c->focusRow) --c->focusRow;
  if (row < c->anchorRow) --c->anchorRow;
  // When the marked row itself goes, the mark keeps its number and so falls on the next row, or on
  // the new last one: of 3 rows with the mark on 2, deleting row 2 leaves it on 1. An empty box
  // stores 0.
  c->focusRow = std::clamp(c->focusRow, 0, std::max(last, 0));
  c->anchorRow = std::clamp(c->anchorRow, 0, std::max(last, 0));
  if (c->current == row)
    c->current = -1;
  else if (c->current > row)
    --c->current;
}

void HeadlessWindow::clearRows(int id) {
  Control* c = control(id);
  if (!c) return;
  c->rows.clear();
  c->focusRow = 0;
  c->anchorRow = 0;
  c->focusPlaced = false;
  c->current = -1;
}

std::string HeadlessWindow::rowText(int id, int row) const {
  const Control* c = control(id);
  if (!c || row < 0 || row >= int(c->rows.size())) return {};
  return textOf(*c, c->rows[std::size_t(row)]);
}

std::uintptr_t HeadlessWindow::rowData(int id, int row) const {
  const Control* c = control(id);
  // 0 may also be a row's real data, so a caller that must tell them apart checks rowCount.
  if (!c || row < 0 || row >= int(c->rows.size())) return 0;
  return c->rows[std::size_t(row)].data;
}

int HeadlessWindow::findRowPrefix(int id, std::string_view prefix) const {
  const Control* c = control(id);
  if (!c) return -1;
  const std::size_t r = c->rows.visit(
      [&](const Row& row) { return !StartsWithIgnoringCase(textOf(*c, row), prefix); });
  return r < c->rows.size() ? int(r) : -1;
}

bool HeadlessWindow::isRowSelected(int id, int row) const {
  const Control* c = control(id);
  if (!c || row < 0 || row >= int(c->rows.size())) return false;
  return isCombo(*c) ? c->current == row : c->rows[std::size_t(row)].selected;
}

void HeadlessWindow::setRowSelected(int id, int row, bool selected) {
  Control* c = control(id);
  if (!c || row < 0 || row >= int(c->rows.size())) return;
  if (isCombo(*c)) {
    if (selected)
      setCurrentRow(id, row);
    else if (c->current == row)
      c->current = -1;
    return;
  }
  // Keeps a single-selection list to one selected row; the focus mark and the anchor do not move.
  if (selected && !(c->source->styles & kExtendedSelection))
    c->rows.forEach([](Row& r) { r.selected = false; });
  c->rows[std::size_t(row)].selected = selected;
}

int HeadlessWindow::selectedRowCount(int id) const {
  const Control* c = control(id);
  if (!c) return 0;
  if (isCombo(*c)) return c->current >= 0 ? 1 : 0;
  int selected = 0;
  c->rows.forEach([&selected](const Row& r) { selected += r.selected ? 1 : 0; });
  return selected;
}

int HeadlessWindow::focusRow(int id) const {
  const Control* c = control(id);
  // An empty box stores 0 as its mark, so emptiness has to be tested here to answer -1.
  if (!c || c->rows.empty()) return -1;
  return c->focusRow;
}

int HeadlessWindow::currentRow(int id) const {
  const Control* c = control(id);
  return c && isCombo(*c) ? c->current : -1;
}

void HeadlessWindow::setCurrentRow(int id, int row) {
  Control* c = control(id);
  if (!c || !isCombo(*c)) return;
  // Unlike the other row calls, a row out of range has an effect here: it clears both the choice
  // and the edit text.
  if (row < 0 || row >= int(c->rows.size())) {
    c->current = -1;
    c->text.clear();
    return;
  }
  c->current = row;
  c->text = textOf(*c, c->rows[std::size_t(row)]);
}

void HeadlessWindow::endDialog(int result) {
  // The first result stands; a later call from the same handler, or the close at the end of the
  // run, cannot replace it.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

}  // namespace tq::ui
