// Win32Toolkit: the toolkit on the platform's own windows. A modal run builds the dialog's
// in-memory resource from its template (BuildDialogResource), runs it with the platform's
// modal dialog loop above its owner (the owning dialog, else the thread's active window,
// the host's), attaches a Win32Window and forwards the controls' notifications to the
// dialog. Anything a handler throws ends the run and is thrown again from runModal, so no
// exception crosses the platform's code. Message boxes are the platform's, and bringing a
// dialog to the top raises its window. Icons come from the resources of the module that
// holds this code. Used on one thread; dialogs nest like the platform's.
#pragma once

#include <vector>

#include "toolkit.h"

namespace tq::ui {

class ModalRun;

class Win32Toolkit final : public Toolkit {
 public:
  int runModal(Dialog& dialog, Dialog* owner) override;
  int messageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                 Dialog* owner) override;
  void bringToTop(Dialog& dialog) override;

 private:
  friend class ModalRun;
  struct OpenDialog {
    Dialog* dialog;
    void* window;  // HWND
  };
  void* windowOf(const Dialog* dialog) const;

  std::vector<OpenDialog> open_;  // innermost last
};

}  // namespace tq::ui
