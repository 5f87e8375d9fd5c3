// DialogWindow: a dialog's running window as a backend gives it to the dialog, addressed by
// control id. Every call naming an id the window does not have, or a row outside a list,
// does nothing and reads as empty, false, 0 or -1, so a dialog cannot reach outside its
// controls. Rows of list and combo boxes carry a text and a data word the dialog owns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::ui {

class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  virtual void setTitle(std::string_view title) = 0;
  virtual std::string title() const = 0;

  // Edit field text, combo edit part, or a label's or button's caption.
  virtual void setText(int id, std::string_view text) = 0;
  virtual std::string text(int id) const = 0;
  virtual void setEnabled(int id, bool enabled) = 0;
  virtual bool isEnabled(int id) const = 0;
  // Check boxes and radio buttons; checking a radio button does not touch the others.
  virtual void setChecked(int id, bool checked) = 0;
  virtual bool isChecked(int id) const = 0;
  // Moves the keyboard focus; -1 when no control has it.
  virtual void setFocus(int id) = 0;
  virtual int focus() const = 0;
  // Selects the whole text of an edit field.
  virtual void selectAllText(int id) = 0;

  // List and combo boxes. addRow puts the row at its sorted place in a sorted box and at the
  // end otherwise, and returns its index; insertRow puts it at index (-1: the end) unsorted.
  virtual int rowCount(int id) const = 0;
  virtual int addRow(int id, std::string_view text, std::uintptr_t data) = 0;
  virtual int insertRow(int id, int index, std::string_view text, std::uintptr_t data) = 0;
  virtual void deleteRow(int id, int row) = 0;
  virtual void clearRows(int id) = 0;
  virtual std::string rowText(int id, int row) const = 0;
  virtual std::uintptr_t rowData(int id, int row) const = 0;
  // First row from the top whose text begins with prefix, case ignored; -1 when none.
  virtual int findRowPrefix(int id, std::string_view prefix) const = 0;
  // List boxes: selection state of one row; a combo box's single current row.
  virtual bool isRowSelected(int id, int row) const = 0;
  virtual void setRowSelected(int id, int row, bool selected) = 0;
  virtual int selectedRowCount(int id) const = 0;
  // The row with the keyboard focus mark (list boxes): the top row until the user moves it,
  // then the row it was put on while rows come and go; -1 in an empty box.
  virtual int focusRow(int id) const = 0;
  // Combo boxes: the current row (-1: none); selecting it sets the edit part's text.
  virtual int currentRow(int id) const = 0;
  virtual void setCurrentRow(int id, int row) = 0;

  // Ends the modal run with the result once the current handler returns.
  virtual void endDialog(int result) = 0;
};

}  // namespace tq::ui
