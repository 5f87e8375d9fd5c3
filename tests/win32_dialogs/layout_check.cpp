/*
 * Compares a live dialog window with the template it should match and collects a line of text for
 * each mismatch. CheckLayout measures the whole dialog first, its client area and font, and then
 * pairs child windows with the template's controls by their order, leaning on the small helpers
 * for window class, text and expected class. Template sizes are in dialog units, so they are
 * mapped to pixels through the dialog itself before comparison, with one pixel of tolerance for
 * rounding.
 */
#include "layout_check.h"

#include <cstdlib>

#include "win32/dialog_resource.h"

namespace tqtest {

namespace {

using tq::ui::ControlKind;

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// The length reply leaves out the terminating null, so the buffer gets one character more, and the
// final resize cuts it off again: a three-letter text uses a buffer of 4 and comes back with
// length 3. A zero or negative reply gives an empty string.
std::string TextOf(HWND w) {
  const LRESULT n = SendMessageA(w, WM_GETTEXTLENGTH, 0, 0);
  std::string text(std::size_t(n > 0 ? n : 0) + 1, '\0');
  const LRESULT got = SendMessageA(w, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

// Icons are static controls, and the button-like kinds, group boxes included, share one window
// class, so the default branch answers for them.
const char* ExpectedClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::StaticText:
    case ControlKind::Icon:
      return "Static";
    case ControlKind::EditField:
      return "Edit";
    case ControlKind::ListBox:
      return "ListBox";
    case ControlKind::ComboBox:
      return "ComboBox";
    default:
      return "Button";
  }
}

bool HasFixedCaption(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton ||
         kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
         kind == ControlKind::GroupBox;
}

}  // namespace

std::vector<std::string> CheckLayout(HWND dialog, const tq::ui::DialogTemplate& t) {
  std::vector<std::string> out;
  const auto say = [&out](const std::string& s) { out.push_back(s); };

  RECT client{};
  GetClientRect(dialog, &client);
  RECT size{0, 0, t.width, t.height};
  MapDialogRect(dialog, &size);
  if (std::abs(client.right - size.right) > 1 || std::abs(client.bottom - size.bottom) > 1)
    say("dialog client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
        ", template " + std::to_string(size.right) + "x" + std::to_string(size.bottom));

  // The size check sits in the else branch, so a missing font or a wrong face name gives one line
  // and the point size is not looked at.
  LOGFONTA font{};
  HFONT f = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (!f || !GetObjectA(f, sizeof font, &font) || std::string(font.lfFaceName) != t.fontName)
    say(std::string("dialog font is not ") + std::string(t.fontName));
  else if (HDC dc = GetDC(dialog)) {
    // A negative lfHeight means character height in pixels, hence the absolute value. At 96 dots
    // per inch, -11 gives 11 * 72 / 96 = 8.25, which MulDiv rounds to 8 points.
    const int points = MulDiv(std::abs(font.lfHeight), 72, GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(dialog, dc);
    if (points != t.fontPoints) say("dialog font is " + std::to_string(points) + " points");
  }

  std::size_t index = 0;
  // The dialog manager creates controls in template order and GetWindow walks them in that order,
  // so the index pairs them. A control missing in the middle shifts every later pair and gives a
  // run of differences.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++index) {
    if (index >= t.controls.size()) {
      say("more controls than the template's " + std::to_string(t.controls.size()));
      break;
    }
    const tq::ui::ControlTemplate& e = t.controls[index];
    const std::string where = "control " + std::to_string(index) + " (id " + std::to_string(e.id) +
                              " \"" + std::string(e.caption) + "\"): ";
    if (ClassOf(c) != ExpectedClass(e.kind)) say(where + "class " + ClassOf(c));
    // Both ids are cut to 16 bits, so an id of -1 and one read back as 65535 count as equal.
    if (std::uint16_t(GetDlgCtrlID(c)) != std::uint16_t(e.id))
      say(where + "id " + std::to_string(GetDlgCtrlID(c)));

    RECT want{e.x, e.y, e.x + e.width, e.y + e.height};
    MapDialogRect(dialog, &want);
    RECT have{};
    GetWindowRect(c, &have);
    // GetWindowRect answers in screen coordinates. The rectangle is mapped as two points into the
    // dialog's client area, where the template's positions are measured.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&have), 2);
    // A closed combo box is as tall as its edit part; the template gives its open height.
    const bool checkHeight = e.kind != ControlKind::ComboBox;
    // An icon control takes the size of its image.
    const bool checkSize = e.kind != ControlKind::Icon;
    if (std::abs(have.left - want.left) > 1 || std::abs(have.top - want.top) > 1 ||
        (checkSize && std::abs((have.right - have.left) - (want.right - want.left)) > 1) ||
        (checkSize && checkHeight &&
         std::abs((have.bottom - have.top) - (want.bottom - want.top)) > 1))
      say(where + "at " + std::to_string(have.left) + "," + std::to_string(have.top) + " " +
          std::to_string(have.right - have.left) + "x" + std::to_string(have.bottom - have.top) +
          ", template " + std::to_string(want.left) + "," + std::to_string(want.top) + " " +
          std::to_string(want.right - want.left) + "x" + std::to_string(want.bottom - want.top));

    // The kind's own style bits and the tab order's, as the template asks for them. The
    // dialog manager owns the rest: it draws a bordered field with a sunken edge instead,
    // keeps one default button, moves a radio group's tab stop to its checked button and
    // shows a list's scroll bar only when needed.
    DWORD mask = 0xFFFF | WS_GROUP | WS_TABSTOP;
    if (e.kind == ControlKind::DefaultPushButton) mask &= ~DWORD(BS_DEFPUSHBUTTON);
    // In a group of radio buttons only the checked one is a tab stop.
    if (e.kind == ControlKind::RadioButton) mask &= ~DWORD(WS_TABSTOP);
    const DWORD wantStyle = tq::ui::ControlWindowStyle(e) & mask;
    const DWORD haveStyle = DWORD(GetWindowLongA(c, GWL_STYLE)) & mask;
    // Only bits the template asks for and the window lacks are reported; extra ones pass. With
    // 0x10003 wanted, 0x30003 passes and 0x10002 does not.
    if ((haveStyle & wantStyle) != wantStyle)
      say(where + "style " + std::to_string(haveStyle) + ", template " + std::to_string(wantStyle));
    const bool bordered = e.kind == ControlKind::EditField || e.kind == ControlKind::ListBox;
    if (bordered && !(GetWindowLongA(c, GWL_STYLE) & WS_BORDER) &&
        !(GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
      say(where + "has no border");

    if (HasFixedCaption(e.kind) && TextOf(c) != e.caption)
      say(where + "caption \"" + TextOf(c) + "\"");
  }
  // Leaving the loop through the break means index has reached the template's count, so "more
  // controls" and "only" are never both reported.
  if (index < t.controls.size())
    say("only " + std::to_string(index) + " of " + std::to_string(t.controls.size()) + " controls");
  return out;
}

}  // namespace tqtest
