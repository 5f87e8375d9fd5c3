// Win32Window: a dialog's running platform window, answering the dialog's calls
// (DialogWindow) with the platform's own controls. Only ids of the dialog's template are
// reached; any other id, or a row outside a list, does nothing and reads as empty, as the
// interface requires. Texts are in the ANSI code page. Used on the dialog's thread only.
#pragma once

#include <windows.h>

#include "dialog_template.h"
#include "dialog_window.h"

namespace tq::ui {

class Win32Window final : public DialogWindow {
 public:
  Win32Window(HWND window, const DialogTemplate& dialogTemplate)
      : window_(window), template_(dialogTemplate) {}

  HWND handle() const { return window_; }
  // Whether the dialog moved the focus itself (during its initialisation, say).
  bool focusPlaced() const { return focusPlaced_; }
  // The template id of the control window, or of the combo box an edit part belongs to;
  // kNoId for windows outside the dialog's controls.
  int controlId(HWND control) const;

  void setTitle(std::string_view title) override;
  std::string title() const override;
  void setText(int id, std::string_view text) override;
  std::string text(int id) const override;
  void setEnabled(int id, bool enabled) override;
  bool isEnabled(int id) const override;
  void setChecked(int id, bool checked) override;
  bool isChecked(int id) const override;
  void setFocus(int id) override;
  int focus() const override;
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
  // The control's window when the template has the id (and, with kinds, one of them).
  HWND item(int id) const;
  HWND list(int id) const;   // list boxes
  HWND combo(int id) const;  // combo boxes
  bool validRow(HWND rows, bool isCombo, int row) const;
  bool multipleSelection(HWND listBox) const;

  HWND window_;
  const DialogTemplate& template_;
  bool focusPlaced_ = false;
};

}  // namespace tq::ui
