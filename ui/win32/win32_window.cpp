/*
 * Answers a dialog's calls mostly by finding a control's handle from its id and sending it the
 * matching platform message. Handles come from item, list or combo, which look them up anew and
 * give null when the id or kind does not fit; Send and WindowText turn a null handle into 0 or an
 * empty string. Row methods choose between the CB_ and LB_ messages by the kind of control. Texts,
 * rows and selections live in the controls; this object keeps only the window, the template and
 * focusPlaced_.
 */
#include "win32/win32_window.h"

#include <string>

namespace tq::ui {

namespace {

std::string WindowText(HWND w) {
  if (!w) return {};
  const int n = GetWindowTextLengthA(w);
  if (n <= 0) return {};
  // GetWindowTextLengthA may report more than the text holds, and the copy needs room for a
  // terminator, so the buffer is n + 1 bytes and is then cut to what was copied.
  std::string text(std::size_t(n) + 1, '\0');
  const int got = GetWindowTextA(w, text.data(), n + 1);
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

LRESULT Send(HWND w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return w ? SendMessageA(w, message, wParam, lParam) : 0;
}

}  // namespace

HWND Win32Window::item(int id) const {
  if (!template_.find(id)) return nullptr;
  return GetDlgItem(window_, id);
}

HWND Win32Window::list(int id) const {
  const ControlTemplate* c = template_.find(id);
  return c && c->kind == ControlKind::ListBox ? GetDlgItem(window_, id) : nullptr;
}

HWND Win32Window::combo(int id) const {
  const ControlTemplate* c = template_.find(id);
  return c && c->kind == ControlKind::ComboBox ? GetDlgItem(window_, id) : nullptr;
}

int Win32Window::controlId(HWND control) const {
  // Climbs until it meets a direct child of the dialog. For the edit part of a combo box the first
  // parent is the combo box, so the second pass gives the combo box's id.
  for (HWND w = control; w && w != window_; w = GetParent(w)) {
    if (GetParent(w) == window_) {
      const int id = GetDlgCtrlID(w);
      return template_.find(id) ? id : kNoId;
    }
  }
  return kNoId;
}

bool Win32Window::multipleSelection(HWND listBox) const {
  return (GetWindowLongA(listBox, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

bool Win32Window::validRow(HWND rows, bool isCombo, int row) const {
  if (!rows || row < 0) return false;
  // With 3 rows, 0 to 2 pass. An error count of -1 lets no row through.
  return row < int(Send(rows, isCombo ? CB_GETCOUNT : LB_GETCOUNT));
}

void Win32Window::setTitle(std::string_view title) {
  SetWindowTextA(window_, std::string(title).c_str());
}

std::string Win32Window::title() const {
  return WindowText(window_);
}

void Win32Window::setText(int id, std::string_view text) {
  if (HWND w = item(id)) SetWindowTextA(w, std::string(text).c_str());
}

std::string Win32Window::text(int id) const {
  return WindowText(item(id));
}

void Win32Window::setEnabled(int id, bool enabled) {
  if (HWND w = item(id)) EnableWindow(w, enabled);
}

bool Win32Window::isEnabled(int id) const {
  HWND w = item(id);
  return w && IsWindowEnabled(w);
}

void Win32Window::setChecked(int id, bool checked) {
  if (HWND w = item(id)) Send(w, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool Win32Window::isChecked(int id) const {
  return Send(item(id), BM_GETCHECK) == BST_CHECKED;
}

void Win32Window::setFocus(int id) {
  HWND w = item(id);
  if (!w) return;
  // Through the dialog manager, so the default button follows the focus.
  Send(window_, WM_NEXTDLGCTL, WPARAM(w), TRUE);
  // Makes ModalRun's init return FALSE, so the platform does not move the focus on to the first
  // tab stop.
  focusPlaced_ = true;
}

int Win32Window::focus() const {
  HWND f = GetFocus();
  const int id = f ? controlId(f) : kNoId;
  return id == kNoId ? -1 : id;
}

void Win32Window::selectAllText(int id) {
  if (HWND c = combo(id)) {
    // A combo box takes both ends packed in lParam, start 0 low and end -1 high; an edit field
    // takes them as two parameters.
    Send(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  } else if (HWND w = item(id)) {
    Send(w, EM_SETSEL, 0, -1);
  }
}

int Win32Window::rowCount(int id) const {
  if (HWND c = combo(id)) return int(Send(c, CB_GETCOUNT));
  if (HWND l = list(id)) return int(Send(l, LB_GETCOUNT));
  return 0;
}

int Win32Window::addRow(int id, std::string_view text, std::uintptr_t data) {
  const std::string t(text);
  if (HWND c = combo(id)) {
    const LRESULT row = Send(c, CB_ADDSTRING, 0, LPARAM(t.c_str()));
    if (row < 0) return -1;
    // A sorted control may place the new row anywhere, so the data goes to the row returned, not
    // to the last one.
    Send(c, CB_SETITEMDATA, WPARAM(row), LPARAM(data));
    return int(row);
  }
  if (HWND l = list(id)) {
    const LRESULT row = Send(l, LB_ADDSTRING, 0, LPARAM(t.c_str()));
    if (row < 0) return -1;
    Send(l, LB_SETITEMDATA, WPARAM(row), LPARAM(data));
    return int(row);
  }
  return -1;
}

int Win32Window::insertRow(int id, int index, std::string_view text, std::uintptr_t data) {
  const std::string t(text);
  const bool isCombo = combo(id) != nullptr;
  HWND w = isCombo ? combo(id) : list(id);
  if (!w) return -1;
  const int count = int(Send(w, isCombo ? CB_GETCOUNT : LB_GETCOUNT));
  // -1 appends. With 3 rows, index 3 is kept and also lands at the end, while 4 or -2 becomes -1.
  // Insertion ignores the control's sort style.
  if (index < 0 || index > count) index = -1;
  const LRESULT row =
      Send(w, isCombo ? CB_INSERTSTRING : LB_INSERTSTRING, WPARAM(index), LPARAM(t.c_str()));
  if (row < 0) return -1;
  Send(w, isCombo ? CB_SETITEMDATA : LB_SETITEMDATA, WPARAM(row), LPARAM(data));
  return int(row);
}

void Win32Window::deleteRow(int id, int row) {
  if (HWND c = combo(id); validRow(c, true, row)) Send(c, CB_DELETESTRING, WPARAM(row));
  if (HWND l = list(id); validRow(l, false, row)) Send(l, LB_DELETESTRING, WPARAM(row));
}

void Win32Window::clearRows(int id) {
  if (HWND c = combo(id)) Send(c, CB_RESETCONTENT);
  if (HWND l = list(id)) Send(l, LB_RESETCONTENT);
}

std::string Win32Window::rowText(int id, int row) const {
  const bool isCombo = combo(id) != nullptr;
  HWND w = isCombo ? combo(id) : list(id);
  if (!validRow(w, isCombo, row)) return {};
  const LRESULT n = Send(w, isCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(row));
  if (n <= 0) return {};
  // The control copies the text with its terminator and is given no buffer size, so the buffer
  // must hold n + 1 bytes.
  std::string text(std::size_t(n) + 1, '\0');
  const LRESULT got =
      Send(w, isCombo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(row), LPARAM(text.data()));
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

std::uintptr_t Win32Window::rowData(int id, int row) const {
  const bool isCombo = combo(id) != nullptr;
  HWND w = isCombo ? combo(id) : list(id);
  if (!validRow(w, isCombo, row)) return 0;
  return std::uintptr_t(Send(w, isCombo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(row)));
}

int Win32Window::findRowPrefix(int id, std::string_view prefix) const {
  const std::string p(prefix);
  const bool isCombo = combo(id) != nullptr;
  HWND w = isCombo ? combo(id) : list(id);
  if (!w) return -1;
  // From the top: the search starts after the row given, and -1 stands before the first.
  const LRESULT row =
      Send(w, isCombo ? CB_FINDSTRING : LB_FINDSTRING, WPARAM(-1), LPARAM(p.c_str()));
  return row < 0 ? -1 : int(row);
}

bool Win32Window::isRowSelected(int id, int row) const {
  if (HWND c = combo(id)) return validRow(c, true, row) && Send(c, CB_GETCURSEL) == row;
  HWND l = list(id);
  if (!validRow(l, false, row)) return false;
  if (multipleSelection(l)) return Send(l, LB_GETSEL, WPARAM(row)) > 0;
  return Send(l, LB_GETCURSEL) == row;
}

void Win32Window::setRowSelected(int id, int row, bool selected) {
  if (HWND c = combo(id)) {
    // Deselecting clears the selection only when this row holds it: with row 2 current,
    // deselecting row 1 changes nothing.
    if (validRow(c, true, row) && (selected || Send(c, CB_GETCURSEL) == row))
      Send(c, CB_SETCURSEL, WPARAM(selected ? row : -1));
    return;
  }
  HWND l = list(id);
  if (!validRow(l, false, row)) return;
  if (multipleSelection(l)) {
    // LB_SETSEL takes the state first and the row second, unlike the other row messages here.
    Send(l, LB_SETSEL, selected, LPARAM(row));
  } else if (selected || Send(l, LB_GETCURSEL) == row) {
    Send(l, LB_SETCURSEL, WPARAM(selected ? row : -1));
  }
}

int Win32Window::selectedRowCount(int id) const {
  if (HWND c = combo(id)) return Send(c, CB_GETCURSEL) >= 0 ? 1 : 0;
  HWND l = list(id);
  if (!l) return 0;
  if (multipleSelection(l)) return int(Send(l, LB_GETSELCOUNT));
  return Send(l, LB_GETCURSEL) >= 0 ? 1 : 0;
}

int Win32Window::focusRow(int id) const {
  HWND l = list(id);
  if (!l || Send(l, LB_GETCOUNT) <= 0) return -1;
  // The caret row need not be a selected one.
  const LRESULT row = Send(l, LB_GETCARETINDEX);
  return row < 0 ? 0 : int(row);
}

int Win32Window::currentRow(int id) const {
  HWND c = combo(id);
  if (!c) return -1;
  const LRESULT row = Send(c, CB_GETCURSEL);
  return row < 0 ? -1 : int(row);
}

void Win32Window::setCurrentRow(int id, int row) {
  HWND c = combo(id);
  if (!c) return;
  // A row past the end leaves the selection as it is, while a negative one clears it.
  if (row >= 0 && !validRow(c, true, row)) return;
  Send(c, CB_SETCURSEL, WPARAM(row < 0 ? -1 : row));
}

void Win32Window::endDialog(int result) {
  // Only marks the dialog as ended: the calling handler runs on to its end before the window goes.
  // The result comes back from runModal, where -1 would read as a cancelled run.
  EndDialog(window_, result);
}

}  // namespace tq::ui
