/*
 * Runs template dialogs and message boxes on the platform's modal calls. runModal builds the
 * resource and hands the platform the address of a ModalRun on its stack; Procedure stores that
 * address in the window at WM_INITDIALOG and passes later messages on through it. init creates and
 * attaches the Win32Window and lists the dialog in open_, and WM_DESTROY undoes the attachment and
 * the listing. Handlers run inside guarded, which keeps the first exception until the platform's
 * loop has returned. open_ also supplies owner windows for nested dialogs and message boxes.
 */
#include "win32/win32_toolkit.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "dialog.h"
#include "win32/dialog_resource.h"
#include "win32/win32_window.h"

namespace tq::ui {

namespace {

// The module (DLL or program) that holds this code, whose resources the dialogs use.
HMODULE ThisModule() {
  static const char marker = 0;
  HMODULE module = nullptr;
  // The address of a static object identifies the module that contains it. The reference count
  // stays as it was, so there is nothing to free.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      &marker, &module);
  return module;
}

// What a control's notification code means to the dialog, if anything.
bool Translate(ControlKind kind, int code, Notification& n) {
  // n may be written even when the result is false, so a caller uses it only after true.
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      n = Notification::Clicked;
      return code == BN_CLICKED;
    case ControlKind::ListBox:
      if (code == LBN_SELCHANGE) n = Notification::SelectionChanged;
      if (code == LBN_DBLCLK) n = Notification::DoubleClicked;
      return code == LBN_SELCHANGE || code == LBN_DBLCLK;
    case ControlKind::ComboBox:
      n = Notification::SelectionChanged;
      return code == CBN_SELCHANGE;
    case ControlKind::EditField:
      n = Notification::KillFocus;
      return code == EN_KILLFOCUS;
    default:
      return false;
  }
}

}  // namespace

// One modal run: the state the dialog procedure reaches through the window's user word.
class ModalRun {
 public:
  ModalRun(Win32Toolkit& toolkit, Dialog& dialog) : toolkit_(toolkit), dialog_(dialog) {}

  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      // Stored before init, because calls made during initialisation can send messages back into
      // this procedure.
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      return reinterpret_cast<ModalRun*>(lParam)->init(window);
    }
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the user word is still null;
    // FALSE leaves them to the platform.
    auto* run = reinterpret_cast<ModalRun*>(GetWindowLongPtrA(window, DWLP_USER));
    return run ? run->handle(message, wParam, lParam) : FALSE;
  }

  // Rethrows what a handler threw, once the platform's loop has ended.
  void rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  INT_PTR init(HWND window) {
    window_ = std::make_unique<Win32Window>(window, dialog_.dialogTemplate());
    toolkit_.open_.push_back({&dialog_, window});
    dialog_.attachWindow(window_.get());
    // The window is attached and listed by now, so initDialog can reach its controls and own a
    // message box.
    guarded([this] { dialog_.initDialog(); });
    // TRUE lets the platform put the focus on the first tab stop.
    return window_->focusPlaced() ? FALSE : TRUE;
  }

  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Enter and Escape reach the dialog as commands of the OK and Cancel ids.
        if (!lParam || ((id == kIdOk || id == kIdCancel) && code == BN_CLICKED)) {
          // OK and Cancel count even when the template has no such control; other commands without
          // a control window are dropped.
          if (id == kIdOk || id == kIdCancel)
            guarded([this, id] { dialog_.notify(id, Notification::Clicked); });
          return TRUE;
        }
        const ControlTemplate* control = dialog_.dialogTemplate().find(id);
        Notification n{};
        if (control && Translate(control->kind, code, n))
          guarded([this, id, n] { dialog_.notify(id, n); });
        return TRUE;
      }
      case WM_CLOSE:
        guarded([this] { dialog_.notify(kIdCancel, Notification::Clicked); });
        return TRUE;
      case WM_DESTROY:
        dialog_.attachWindow(nullptr);
        // Modal runs nest, so the one being destroyed is the last entry.
        toolkit_.open_.pop_back();
        return FALSE;
      default:
        return FALSE;
    }
  }

  template <typename F>
  void guarded(F&& f) {
    // After a failure no further handler runs, so the exception kept is the first one.
    if (failure_) return;
    try {
      f();
    } catch (...) {
      failure_ = std::current_exception();
      // EndDialog only marks the dialog as ended; the window goes after this message has been
      // handled. The caller does not see this kIdCancel, since runModal rethrows first.
      EndDialog(window_->handle(), kIdCancel);
    }
  }

  Win32Toolkit& toolkit_;
  Dialog& dialog_;
  std::unique_ptr<Win32Window> window_;
  std::exception_ptr failure_;
};

void* Win32Toolkit::windowOf(const Dialog* dialog) const {
  for (const OpenDialog& o : open_)
    if (o.dialog == dialog) return o.window;
  return nullptr;
}

int Win32Toolkit::runModal(Dialog& dialog, Dialog* owner) {
  const HMODULE module = ThisModule();
  const DialogResource resource = BuildDialogResource(dialog.dialogTemplate(), [module](int id) {
    return FindResourceA(module, MAKEINTRESOURCEA(id), RT_GROUP_ICON) != nullptr;
  });
  HWND ownerWindow = static_cast<HWND>(windowOf(owner));
  // Without a listed owner the innermost open dialog takes over, then the thread's active window.
  if (!ownerWindow && !open_.empty()) ownerWindow = static_cast<HWND>(open_.back().window);
  if (!ownerWindow) ownerWindow = GetActiveWindow();
  ModalRun run(*this, dialog);
  const INT_PTR result =
      DialogBoxIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(resource.data()),
                              ownerWindow, &ModalRun::Procedure, reinterpret_cast<LPARAM>(&run));
  run.rethrow();
  // -1: the platform could not make the window; the dialog counts as cancelled.
  return result == -1 ? kIdCancel : int(result);
}

int Win32Toolkit::messageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                             Dialog* owner) {
  HWND ownerWindow = static_cast<HWND>(windowOf(owner));
  if (!ownerWindow && !open_.empty()) ownerWindow = static_cast<HWND>(open_.back().window);
  if (!ownerWindow) ownerWindow = GetActiveWindow();
  const std::string t(text);
  const std::string c(title);
  // MB_TASKMODAL makes up for a missing owner by disabling the thread's top-level windows while
  // the box is up.
  const UINT type = (buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK) |
                    MB_ICONEXCLAMATION | (ownerWindow ? 0 : MB_TASKMODAL);
  return MessageBoxA(ownerWindow, t.c_str(), c.c_str(), type) == IDCANCEL ? kIdCancel : kIdOk;
}

void Win32Toolkit::bringToTop(Dialog& dialog) {
  if (HWND window = static_cast<HWND>(windowOf(&dialog))) BringWindowToTop(window);
}

}  // namespace tq::ui
