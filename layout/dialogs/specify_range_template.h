// Dialog resource 112, Specify Range: the envelope export's first and last frame, in dialog
// units, in tab order.
#pragma once

#include "dialog_template.h"
#include "toolkit.h"

namespace tq {

namespace specify_range {
enum : int {
  kStartFrame = 1060,
  kEndFrame = 1061,
};
}  // namespace specify_range

namespace specify_range_detail {
using namespace ui;
using namespace specify_range;
inline constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::StaticText, "&Start Frame", 7, 9, 45, 8, kRightAligned},
    {kStartFrame, ControlKind::EditField, "", 56, 7, 40, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "&End Frame", 7, 27, 45, 8, kRightAligned},
    {kEndFrame, ControlKind::EditField, "", 56, 25, 40, 12, kAutoHorizontalScroll},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 104, 6, 50, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 104, 24, 50, 14, 0},
};
}  // namespace specify_range_detail

inline constexpr ui::DialogTemplate kSpecifyRangeTemplate{
    112,
    161,
    45,
    "MS Sans Serif",
    8,
    "Specify Range",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    specify_range_detail::kControls};

}  // namespace tq
