/*
 * Lays out a dialog template as the stream of 16-bit words the platform parses: first a header
 * with styles, size, caption and font, then one item per control in template order.
 * BuildDialogResource drives it, taking a control's style bits from ControlWindowStyle and its
 * class from ControlClassAtom. The words gather in a WordWriter, whose finish packs them in pairs
 * into the returned vector. The platform reads the fields by position, so the order of the writes
 * is the format itself.
 */
#include "win32/dialog_resource.h"

#include <windows.h>

#include <string_view>

namespace tq::ui {

namespace {

// The predefined window classes, by the atoms a dialog resource names them with.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;
constexpr std::uint16_t kComboBoxClass = 0x0085;

// Collects 16-bit words; items start on 32-bit boundaries.
class WordWriter {
 public:
  void word(std::uint16_t w) { words_.push_back(w); }
  void dword(std::uint32_t d) {
    word(std::uint16_t(d & 0xFFFF));
    word(std::uint16_t(d >> 16));
  }
  void shortValue(int v) { word(std::uint16_t(std::int16_t(v))); }
  // The captions are plain ASCII or the ANSI code page's; each byte becomes one character.
  void text(std::string_view s) {
    // The unsigned type stops sign extension: byte 0xE9 must become 0x00E9, not 0xFFE9. An empty
    // string leaves just the closing zero.
    for (unsigned char c : s) word(c);
    word(0);
  }
  void alignToDword() {
    if (words_.size() % 2) word(0);
  }
  DialogResource finish() {
    alignToDword();
    DialogResource out(words_.size() / 2);
    // The earlier word goes into the low half, which on a little-endian machine keeps the writing
    // order in memory: 0xFFFF then 0x0080 packs to 0x0080FFFF.
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = std::uint32_t(words_[2 * i]) | (std::uint32_t(words_[2 * i + 1]) << 16);
    return out;
  }

 private:
  std::vector<std::uint16_t> words_;
};

bool isLabel(ControlKind kind) {
  return kind == ControlKind::StaticText || kind == ControlKind::GroupBox ||
         kind == ControlKind::Icon;
}

}  // namespace

std::uint16_t ControlClassAtom(ControlKind kind) {
  switch (kind) {
    case ControlKind::StaticText:
    case ControlKind::Icon:
      return kStaticClass;
    case ControlKind::EditField:
      return kEditClass;
    case ControlKind::ListBox:
      return kListBoxClass;
    case ControlKind::ComboBox:
      return kComboBoxClass;
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return kButtonClass;
  }
  return kStaticClass;
}

std::uint32_t ControlWindowStyle(const ControlTemplate& c) {
  const std::uint32_t s = c.styles;
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (!isLabel(c.kind) && !(s & kNoTabStop)) style |= WS_TABSTOP;
  if (s & kDisabled) style |= WS_DISABLED;
  if (s & kGroupStart) style |= WS_GROUP;
  if (s & kVerticalScroll) style |= WS_VSCROLL;
  switch (c.kind) {
    case ControlKind::StaticText:
      style |= (s & kRightAligned) ? SS_RIGHT : SS_LEFT;
      break;
    case ControlKind::Icon:
      style |= SS_ICON;
      break;
    case ControlKind::GroupBox:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::EditField:
      style |= ES_LEFT | WS_BORDER;
      if (s & kAutoHorizontalScroll) style |= ES_AUTOHSCROLL;
      break;
    case ControlKind::ListBox:
      style |= WS_BORDER | LBS_NOINTEGRALHEIGHT;
      if (s & kSorted) style |= LBS_SORT;
      if (s & kExtendedSelection) style |= LBS_EXTENDEDSEL;
      // Without LBS_NOTIFY a list box reports neither selection changes nor double clicks to its
      // dialog.
      if (s & kNotify) style |= LBS_NOTIFY;
      break;
    case ControlKind::ComboBox:
      style |= (s & kDropDown) ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
      if (s & kSorted) style |= CBS_SORT;
      if (s & kAutoHorizontalScroll) style |= CBS_AUTOHSCROLL;
      break;
    case ControlKind::PushButton:
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::DefaultPushButton:
      style |= BS_DEFPUSHBUTTON;
      break;
    case ControlKind::CheckBox:
      style |= (s & kAutoCheck) ? BS_AUTOCHECKBOX : BS_CHECKBOX;
      break;
    case ControlKind::RadioButton:
      style |= (s & kAutoCheck) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
      break;
  }
  return style;
}

DialogResource BuildDialogResource(const DialogTemplate& t,
                                   const std::function<bool(int resourceId)>& hasIcon) {
  WordWriter w;
  // Centred over the owner (or the screen): the template gives no position.
  DWORD style = WS_POPUP | DS_SETFONT | DS_CENTER;
  if (t.styles & kModalFrame) style |= DS_MODALFRAME;
  if (t.styles & kCaption) style |= WS_CAPTION;
  if (t.styles & kSystemMenu) style |= WS_SYSMENU;
  w.dword(style);
  w.dword(0);  // extended style
  // The platform reads this many items, so the loop below must write one for each control.
  w.word(std::uint16_t(t.controls.size()));
  w.shortValue(0);
  w.shortValue(0);
  w.shortValue(t.width);
  w.shortValue(t.height);
  w.word(0);  // no menu
  w.word(0);  // the dialog class
  w.text(t.caption);
  // Point size and font name are expected here because DS_SETFONT is set; dropping that style
  // means dropping both.
  w.word(std::uint16_t(t.fontPoints));
  w.text(t.fontName);

  for (const ControlTemplate& c : t.controls) {
    // Padding goes before an item, outside its fields. With caption "Hi" and font "Arial" the
    // header takes 11 + 3 + 1 + 6 = 21 words, so one zero word is added and the first item starts
    // at word 22, counted from 0.
    w.alignToDword();
    w.dword(ControlWindowStyle(c));
    w.dword(0);  // extended style
    w.shortValue(c.x);
    w.shortValue(c.y);
    w.shortValue(c.width);
    w.shortValue(c.height);
    w.word(std::uint16_t(c.id));  // kNoId is the platform's static id, 0xFFFF
    // 0xFFFF announces that the class follows as an atom, not as a string.
    w.word(0xFFFF);
    w.word(ControlClassAtom(c.kind));
    // A zero resource, an empty hasIcon or an icon that is not there all lead to the caption
    // branch.
    if (c.kind == ControlKind::Icon && c.resource && hasIcon && hasIcon(c.resource)) {
      w.word(0xFFFF);
      w.word(std::uint16_t(c.resource));
    } else {
      w.text(c.caption);
    }
    w.word(0);  // no creation data
  }
  return w.finish();
}

}  // namespace tq::ui
