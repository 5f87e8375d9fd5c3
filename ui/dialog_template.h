// Dialog templates as data: what a dialog resource holds (resource id, size in dialog units,
// font, caption, frame styles) and, for each control, its id, kind, caption, position, size
// and styles. A backend builds its window from this and nothing else, so a template can be
// checked against the resource it stands for. Templates are constant data with static
// lifetime; the views they hold never dangle.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tq::ui {

// The id of controls nothing addresses (labels, frames, icons), as the platform's static id.
inline constexpr int kNoId = -1;

enum class ControlKind : std::uint8_t {
  StaticText,
  Icon,
  GroupBox,
  EditField,
  ListBox,
  ComboBox,
  PushButton,
  DefaultPushButton,
  CheckBox,
  RadioButton,
};

// Control styles; combine with |.
enum ControlStyle : std::uint32_t {
  kStyleNone = 0,
  kSorted = 1u << 0,                // list or combo box: rows kept in the platform's sort order
  kExtendedSelection = 1u << 1,     // list box: click, shift-click and control-click
  kNotify = 1u << 2,                // list box: reports selection changes and double clicks
  kVerticalScroll = 1u << 3,        // list or combo box: vertical scroll bar
  kAutoHorizontalScroll = 1u << 4,  // edit field or combo edit part scrolls horizontally
  kNoTabStop = 1u << 5,             // not reached by the tab key
  kDisabled = 1u << 6,              // starts disabled
  kGroupStart = 1u << 7,            // first control of a group (radio buttons)
  kRightAligned = 1u << 8,          // static text aligned to its right edge
  kDropDown = 1u << 9,              // combo box: drop-down list with an edit part
  kAutoCheck = 1u << 10,            // check box or radio button that changes its own state
};

// Frame styles of a dialog.
enum DialogStyle : std::uint32_t {
  kModalFrame = 1u << 0,
  kCaption = 1u << 1,
  kSystemMenu = 1u << 2,
};

struct ControlTemplate {
  int id;  // kNoId when nothing addresses the control
  ControlKind kind;
  std::string_view caption;  // empty for edit fields, list and combo boxes, icons
  int x, y, width, height;   // dialog units; a combo box's height is its height when open
  std::uint32_t styles;      // ControlStyle bits
  int resource = 0;          // icons: the resource id of the image
};

struct DialogTemplate {
  int resourceId;
  int width, height;  // dialog units
  std::string_view fontName;
  int fontPoints;
  std::string_view caption;
  std::uint32_t styles;  // DialogStyle bits
  std::span<const ControlTemplate> controls;

  // The first control with the id, or null; kNoId finds nothing.
  const ControlTemplate* find(int id) const {
    if (id == kNoId) return nullptr;
    for (const ControlTemplate& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

}  // namespace tq::ui
