// Dialog: the base of every modal dialog. A dialog is made on a toolkit and a template, run
// with runModal, and answers what its controls report through the overridable handlers
// below, reaching its controls through window() while it is shown. The backend attaches
// the window, calls initDialog once and forwards the controls' notifications to notify.
// Handlers run on the thread that called runModal and never see exceptions from the toolkit.
#pragma once

#include <string_view>

#include "dialog_template.h"
#include "dialog_window.h"
#include "toolkit.h"

namespace tq::ui {

class DataExchange;

enum class Notification {
  Clicked,           // push button pressed, check box or radio button clicked
  DoubleClicked,     // list box row double-clicked
  SelectionChanged,  // list box selection or combo box current row changed by the user
  KillFocus,         // edit field lost the keyboard focus
};

class Dialog {
 public:
  Dialog(Toolkit& toolkit, const DialogTemplate& dialogTemplate);
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Shows the dialog modally and returns its result (kIdOk, kIdCancel, ...).
  int runModal(Dialog* owner = nullptr) { return toolkit_.runModal(*this, owner); }

  const DialogTemplate& dialogTemplate() const { return template_; }
  Toolkit& toolkit() const { return toolkit_; }

  // Backend side. attachWindow(null) detaches.
  void attachWindow(DialogWindow* window) { window_ = window; }
  void initDialog() { onInit(); }
  // A control's report; a click on the OK or Cancel button goes to onOk or onCancel, and so
  // does the platform's close request (notify(kIdCancel, Clicked)).
  void notify(int id, Notification notification);

 protected:
  // Default: loads the controls from the data (updateData(false)).
  virtual void onInit();
  virtual void onCommand(int id, Notification notification);
  // Default: reads the controls back and ends with kIdOk when they pass.
  virtual void onOk();
  // Default: ends with kIdCancel.
  virtual void onCancel();
  // Exchanges the dialog's data with its controls; see DataExchange.
  virtual void exchangeData(DataExchange& dx);

  // false when a field failed (the warning was shown and the focus moved to that field).
  bool updateData(bool saveAndValidate);
  void endDialog(int result) { window().endDialog(result); }
  // The shown window; a window that ignores every call when the dialog is not shown.
  DialogWindow& window() const;
  int messageBox(std::string_view text, std::string_view title, MessageButtons buttons) {
    return toolkit_.messageBox(text, title, buttons, this);
  }
  void bringToTop() { toolkit_.bringToTop(*this); }

 private:
  Toolkit& toolkit_;
  const DialogTemplate& template_;
  DialogWindow* window_ = nullptr;
};

}  // namespace tq::ui
