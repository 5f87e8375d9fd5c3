// UserThread: a person at the keyboard, played by a second thread while the test's thread
// runs a dialog modally with the Win32 toolkit. It finds the dialog windows of the UI
// thread, types into fields, clicks buttons and list rows and answers message boxes, all
// through the windows' own messages, so the dialogs see what a person's input makes them
// see. Actions that may open a modal window (a button press) are posted and return at
// once; every wait ends after a few seconds with a recorded failure, and on any failure, or
// when a dialog stays open after the script, the thread closes what is still open so the
// modal run returns.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tqtest {

class UserThread {
 public:
  using Script = std::function<void(UserThread&)>;

  // Starts acting on the windows of uiThread (the caller's thread by default).
  explicit UserThread(Script script, DWORD uiThread = GetCurrentThreadId());
  ~UserThread();  // waits for the script to end
  UserThread(const UserThread&) = delete;
  UserThread& operator=(const UserThread&) = delete;

  // Waits for the script to end and gives what went wrong, in order; empty when the script
  // ran through and every dialog it acted on closed.
  std::vector<std::string> finish();
  void fail(const std::string& what);
  bool failed() const { return !failures_.empty(); }

  // The newest enabled dialog window of the UI thread other than those given (a modal
  // child disables its owner), once it is shown; null (a failure) after the time limit.
  HWND waitForDialog(const std::vector<HWND>& besides = {});
  // Waits until the window is gone.
  bool waitUntilClosed(HWND window);

  // Replaces a field's text by typing it (the combo box's edit part for a combo box).
  void type(HWND dialog, int id, const std::string& text);
  // Clicks a button, check box or radio button with the mouse; posted, so a window it
  // opens may be driven next.
  void press(HWND dialog, int id);
  // Clicks a list box row with the mouse, the control key held when asked.
  void clickRow(HWND dialog, int id, int row, bool control = false);
  // Picks a combo box row as the drop-down list would.
  void chooseRow(HWND dialog, int id, int row);
  // Waits for a message box, remembers its text and presses its button (IDOK, IDCANCEL).
  std::string answerMessageBox(const std::vector<HWND>& besides, int button);

  std::string text(HWND dialog, int id) const;
  bool isChecked(HWND dialog, int id) const;
  int rowCount(HWND dialog, int id) const;
  std::string rowText(HWND dialog, int id, int row) const;

 private:
  void pointAt(HWND window, POINT clientPoint);
  void run(Script script);
  void closeEverything();

  DWORD uiThread_;
  std::vector<std::string> failures_;
  std::thread thread_;
};

}  // namespace tqtest
