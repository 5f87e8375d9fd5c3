// Dialog resource 110, Copy/Paste Parameters: eight tick boxes, one per group of
// parameters, and OK and Cancel, in dialog units, in tab order.
#pragma once

#include "dialog_template.h"
#include "toolkit.h"

namespace tq {

namespace copy_paste_parameters {
// Each id is bound to one flag in exchangeData. The numbers are neither in field order nor without
// a gap (1051 is not among them), so they cannot be walked as a range.
enum : int {
  kSurface = 1049,
  kStrikeRadius = 1056,
  kSegmentLength = 1050,
  kBranches = 1057,
  kStrikeSequence = 1054,
  kTwist = 1053,
  kShapeSeed = 1055,
  kBranchSeed = 1052,
};
}  // namespace copy_paste_parameters

namespace copy_paste_parameters_detail {
using namespace ui;
using namespace copy_paste_parameters;
// kAutoCheck lets a box toggle itself, so the dialog needs no onCommand. The boxes stand in two
// columns, at 15 and 85, with tops 15 apart from 5 to 50.
inline constexpr ControlTemplate kControls[] = {
    {kSurface, ControlKind::CheckBox, "&Surface", 15, 5, 40, 10, kAutoCheck},
    {kStrikeRadius, ControlKind::CheckBox, "Strike &Radius", 15, 20, 61, 10, kAutoCheck},
    {kSegmentLength, ControlKind::CheckBox, "Segment &Length", 15, 35, 70, 10, kAutoCheck},
    {kBranches, ControlKind::CheckBox, "Br&anches", 15, 50, 55, 10, kAutoCheck},
    {kStrikeSequence, ControlKind::CheckBox, "Strike Se&quence", 85, 5, 70, 10, kAutoCheck},
    {kTwist, ControlKind::CheckBox, "T&wist", 85, 20, 30, 10, kAutoCheck},
    {kShapeSeed, ControlKind::CheckBox, "S&hape Seed", 85, 35, 60, 10, kAutoCheck},
    {kBranchSeed, ControlKind::CheckBox, "Branch S&eed", 85, 50, 60, 10, kAutoCheck},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 15, 65, 50, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 95, 65, 50, 14, 0},
};
}  // namespace copy_paste_parameters_detail

// The buttons end at 65 + 14 = 79 of 86 units, so a fifth row of boxes needs the buttons moved
// down and a greater height.
inline constexpr ui::DialogTemplate kCopyPasteParametersTemplate{
    110,
    159,
    86,
    "MS Sans Serif",
    8,
    "Copy/Paste Parameters",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    copy_paste_parameters_detail::kControls};

}  // namespace tq
