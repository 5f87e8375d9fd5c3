// Toolkit: the platform services a dialog needs beyond its own window: running a dialog
// modally, message boxes and bringing a window to the top. The dialogs of the modules use
// only this interface, Dialog and DialogWindow, so each backend (headless, native) can carry
// them unchanged. A toolkit outlives every dialog run on it.
#pragma once

#include <string_view>

namespace tq::ui {

class Dialog;

// Results of a modal run and of message boxes; the ids of the OK and Cancel buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class MessageButtons { Ok, OkCancel };

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Shows the dialog modally above owner (null: no owner) and returns the result the
  // dialog ended with (kIdOk, kIdCancel or its own). The dialog is attached to a window for
  // the duration of the call only.
  virtual int runModal(Dialog& dialog, Dialog* owner) = 0;

  // Shows a modal message box above owner (null: none) and returns kIdOk or kIdCancel.
  virtual int messageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                         Dialog* owner) = 0;

  // Brings the dialog's window to the top of the window order (nothing when not shown).
  virtual void bringToTop(Dialog& dialog) = 0;
};

}  // namespace tq::ui
