/*
 * Supplies the default course of a dialog: initialisation loads the controls, OK saves them and
 * ends the run only if every field passes, and Cancel ends it without saving. Both directions go
 * through exchangeData, so a derived dialog lists its fields once. All of this depends on window_,
 * which is null until a backend attaches a window.
 */
#include "dialog.h"

#include "data_exchange.h"

namespace tq::ui {

namespace {

// Stands in for the window while a dialog is not shown, so a stray call is harmless.
class DetachedWindow final : public DialogWindow {
 public:
  void setTitle(std::string_view) override {}
  std::string title() const override { return {}; }
  void setText(int, std::string_view) override {}
  std::string text(int) const override { return {}; }
  void setEnabled(int, bool) override {}
  bool isEnabled(int) const override { return false; }
  void setChecked(int, bool) override {}
  bool isChecked(int) const override { return false; }
  void setFocus(int) override {}
  int focus() const override { return -1; }
  void selectAllText(int) override {}
  int rowCount(int) const override { return 0; }
  int addRow(int, std::string_view, std::uintptr_t) override { return -1; }
  int insertRow(int, int, std::string_view, std::uintptr_t) override { return -1; }
  void deleteRow(int, int) override {}
  void clearRows(int) override {}
  std::string rowText(int, int) const override { return {}; }
  std::uintptr_t rowData(int, int) const override { return 0; }
  int findRowPrefix(int, std::string_view) const override { return -1; }
  bool isRowSelected(int, int) const override { return false; }
  void setRowSelected(int, int, bool) override {}
  int selectedRowCount(int) const override { return 0; }
  int focusRow(int) const override { return -1; }
  int currentRow(int) const override { return -1; }
  void setCurrentRow(int, int) override {}
  void endDialog(int) override {}
};

}  // namespace

Dialog::Dialog(Toolkit& toolkit, const DialogTemplate& dialogTemplate)
    : toolkit_(toolkit), template_(dialogTemplate) {}

// Only a click is diverted; any other notification from the OK or Cancel id still reaches
// onCommand.
void Dialog::notify(int id, Notification notification) {
  if (notification == Notification::Clicked && id == kIdOk) return onOk();
  if (notification == Notification::Clicked && id == kIdCancel) return onCancel();
  onCommand(id, notification);
}

void Dialog::onInit() {
  updateData(false);
}

void Dialog::onCommand(int, Notification) {}

void Dialog::onOk() {
  if (updateData(true)) endDialog(kIdOk);
}

void Dialog::onCancel() {
  endDialog(kIdCancel);
}

void Dialog::exchangeData(DataExchange&) {}

bool Dialog::updateData(bool saveAndValidate) {
  // Not being shown counts as failure, so onOk does not end a dialog that has no window.
  if (!window_) return false;
  DataExchange dx(*this, *window_, saveAndValidate);
  // The base version exchanges nothing, so a dialog without fields passes.
  exchangeData(dx);
  return !dx.failed();
}

DialogWindow& Dialog::window() const {
  // One object shared by every dialog, which works because it holds no state.
  static DetachedWindow detached;
  return window_ ? *window_ : detached;
}

}  // namespace tq::ui
