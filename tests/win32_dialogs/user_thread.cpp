/*
 * Plays a person at the dialogs of another thread: a script runs on a thread of its own, finds
 * windows by polling and works them with window messages. The UI thread is meanwhile inside a
 * modal run, so the script must close what it opens for that run to end. Each step that goes wrong
 * adds a line to a shared list and lets the script go on; once the script is over, any failure
 * makes the thread close the dialogs still open. The list is handed out by finish(), which joins
 * the thread first.
 */
#include "user_thread.h"

#include <algorithm>
#include <chrono>

namespace tqtest {

namespace {

// The limit for a single wait, not for a whole script: three waits may take 30 seconds.
constexpr auto kPatience = std::chrono::seconds(10);

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

std::string TextOf(HWND w) {
  if (!w) return {};
  const LRESULT n = SendMessageA(w, WM_GETTEXTLENGTH, 0, 0);
  std::string text(std::size_t(n > 0 ? n : 0) + 1, '\0');
  const LRESULT got = SendMessageA(w, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

// Only points to the caller's list, which must live until the enumeration ends.
struct Search {
  const std::vector<HWND>* besides;
  std::vector<HWND> found;
};

// #32770 is the platform's own class for dialogs, message boxes included. An owner is disabled
// while its modal child is open, so the enabled test passes over it. Returning TRUE goes on to the
// next window.
BOOL CALLBACK Collect(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  if (ClassOf(w) == "#32770" && IsWindowVisible(w) && IsWindowEnabled(w) &&
      std::find(s->besides->begin(), s->besides->end(), w) == s->besides->end())
    s->found.push_back(w);
  return TRUE;
}

}  // namespace

// The thread may run before the constructor ends, so uiThread_ has to be set before thread_
// starts; the order of the members in the class decides that. The script is copied because the
// parameter is gone by the time it runs.
UserThread::UserThread(Script script, DWORD uiThread)
    : uiThread_(uiThread), thread_([this, script] { run(script); }) {}

// Destroying a thread that is still joinable would end the program.
UserThread::~UserThread() {
  if (thread_.joinable()) thread_.join();
}

// Call it once the modal run is over: a UI thread waiting here handles no posted input, and the
// script would run into its time limits. A second call just gives the list again.
std::vector<std::string> UserThread::finish() {
  if (thread_.joinable()) thread_.join();
  return failures_;
}

void UserThread::run(Script script) {
  try {
    // An exception leaving a thread's function would end the program, so it becomes a failure
    // instead.
    script(*this);
  } catch (const std::exception& e) {
    fail(std::string("script threw: ") + e.what());
  }
  // A dialog may need a moment to go after its last click, so it counts as left open only after
  // kPatience.
  if (!failed()) {
    const std::vector<HWND> none;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      Search s{&none, {}};
      EnumThreadWindows(uiThread_, Collect, LPARAM(&s));
      if (s.found.empty()) break;
      if (std::chrono::steady_clock::now() > end) {
        fail("a dialog stayed open after the script");
        break;
      }
      Sleep(20);
    }
  }
  // An open dialog would hold the UI thread in its modal run, and the test would never reach
  // finish().
  if (failed()) closeEverything();
}

void UserThread::fail(const std::string& what) {
  failures_.push_back(what);
}

void UserThread::closeEverything() {
  // Innermost first; each close ends one modal run.
  for (int round = 0; round < 20; ++round) {
    const std::vector<HWND> none;
    Search s{&none, {}};
    EnumThreadWindows(uiThread_, Collect, LPARAM(&s));
    if (s.found.empty()) return;
    // Posted, so that a close which opens another box does not block this thread. An owner still
    // disabled is found in a later round.
    for (HWND w : s.found) PostMessageA(w, WM_CLOSE, 0, 0);
    Sleep(200);
  }
}

HWND UserThread::waitForDialog(const std::vector<HWND>& besides) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    Search s{&besides, {}};
    EnumThreadWindows(uiThread_, Collect, LPARAM(&s));
    if (!s.found.empty()) {
      // Let the dialog finish its first paint and initialisation messages.
      SendMessageA(s.found.front(), WM_NULL, 0, 0);
      return s.found.front();
    }
    Sleep(20);
  }
  fail("no dialog window appeared");
  return nullptr;
}

// The window has to be destroyed; a hidden one still counts as open.
bool UserThread::waitUntilClosed(HWND window) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (!IsWindow(window)) return true;
    Sleep(20);
  }
  fail("a dialog did not close");
  return false;
}

void UserThread::type(HWND dialog, int id, const std::string& text) {
  HWND field = GetDlgItem(dialog, id);
  // A combo box types into its edit part, which an extended combo box holds one level down.
  if (field && ClassOf(field) == "ComboBoxEx32")
    field = FindWindowExA(field, nullptr, "ComboBox", nullptr);
  if (field && ClassOf(field) == "ComboBox") field = FindWindowExA(field, nullptr, "Edit", nullptr);
  if (!field) return fail("no field " + std::to_string(id) + " to type into");
  // Lets the dialog manager move the focus, so the field before gets its kill-focus as with the
  // Tab key. TRUE says that the first argument is a window handle.
  SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(field), TRUE);
  // With the old text selected, the first character replaces it.
  SendMessageA(field, EM_SETSEL, 0, -1);
  // One message for each character, so the field reacts as it does to keys. Unsigned keeps a byte
  // such as 0xE9 at 233 instead of making it negative.
  for (unsigned char c : text) SendMessageA(field, WM_CHAR, c, 1);
}

// The pointer is moved there first, and its own move has landed before the click: a list
// box follows the real pointer while it holds the mouse capture.
void UserThread::pointAt(HWND window, POINT clientPoint) {
  ClientToScreen(window, &clientPoint);
  SetCursorPos(clientPoint.x, clientPoint.y);
  Sleep(50);
  SendMessageA(window, WM_NULL, 0, 0);
}

void UserThread::press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return fail("no button " + std::to_string(id));
  if (!IsWindowEnabled(button)) return fail("button " + std::to_string(id) + " is disabled");
  RECT r{};
  GetClientRect(button, &r);
  // A client area starts at 0,0, so half its right and bottom edges is the middle: 100 by 28 gives
  // 50,14.
  const POINT centre{r.right / 2, r.bottom / 2};
  pointAt(button, centre);
  // Posted, as the platform queues a person's input: when the press opens a modal window
  // (a warning as the field before loses the focus), the release reaches the button while
  // that window is up, and the click is lost as it is for a person.
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(button, WM_LBUTTONUP, 0, at);
}

void UserThread::clickRow(HWND dialog, int id, int row, bool control) {
  HWND list = GetDlgItem(dialog, id);
  RECT r{};
  if (!list || SendMessageA(list, LB_GETITEMRECT, WPARAM(row), LPARAM(&r)) == LB_ERR)
    return fail("no row " + std::to_string(row) + " in list " + std::to_string(id));
  // The row's rectangle is already in the list's client coordinates. Left 0, right 80, top 26 and
  // bottom 39 give the point 40,32.
  const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  pointAt(list, p);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  // The held Control key travels in the message itself; the release no longer carries the button
  // flag.
  const WPARAM keys = control ? MK_CONTROL : 0;
  SendMessageA(list, WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, keys, at);
}

void UserThread::chooseRow(HWND dialog, int id, int row) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo || SendMessageA(combo, CB_SETCURSEL, WPARAM(row), 0) == CB_ERR)
    return fail("no row " + std::to_string(row) + " in combo box " + std::to_string(id));
  // CB_SETCURSEL changes the row without telling the dialog, so the notification a person's choice
  // would cause is sent by hand.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
}

std::string UserThread::answerMessageBox(const std::vector<HWND>& besides, int button) {
  HWND box = waitForDialog(besides);
  if (!box) return {};
  // The message is the static text that is neither an icon nor empty.
  std::string message;
  // The text is read before the press, which destroys the box. If several static texts qualify,
  // the last one is kept.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == "Static" && !TextOf(c).empty()) message = TextOf(c);
  press(box, button);
  waitUntilClosed(box);
  return message;
}

std::string UserThread::text(HWND dialog, int id) const {
  return TextOf(GetDlgItem(dialog, id));
}

// The third state of a check box counts as not checked.
bool UserThread::isChecked(HWND dialog, int id) const {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int UserThread::rowCount(HWND dialog, int id) const {
  HWND w = GetDlgItem(dialog, id);
  // List and combo boxes have separate messages for the same question, so the class is looked up
  // first.
  return int(SendMessageA(w, ClassOf(w) == "ComboBox" ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

std::string UserThread::rowText(HWND dialog, int id, int row) const {
  HWND w = GetDlgItem(dialog, id);
  const bool combo = ClassOf(w) == "ComboBox";
  const LRESULT n = SendMessageA(w, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(row), 0);
  // A row that does not exist gives a negative length and so an empty string, the same as a row
  // without text.
  if (n < 0) return {};
  std::string t(std::size_t(n) + 1, '\0');
  const LRESULT got =
      SendMessageA(w, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(row), LPARAM(t.data()));
  t.resize(std::size_t(got > 0 ? got : 0));
  return t;
}

}  // namespace tqtest
