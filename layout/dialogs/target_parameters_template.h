// Dialog resource 101, Set Target Parameters: the controls as the resource lays them out,
// in dialog units, in tab order.
#pragma once

#include "dialog_template.h"
#include "dialogs/product_text.h"
#include "toolkit.h"

namespace tq {

namespace target_parameters {
// Ids need to be unique only within one dialog, so kProductLabel can have the same number as in
// the Strike Sequence dialog. The button ids 3 to 7 must stay distinct from kIdOk and kIdCancel,
// which share this dialog.
enum : int {
  kTarget = 1002,
  kSurfaceFile = 1033,
  kBrowse = 1031,
  kStrikeRadius = 1005,
  kTwist = 1011,
  kSegmentLength = 1008,
  kShapeSeed = 1012,
  kBranches = 1007,
  kBranchSeed = 1013,
  kLoad = 3,
  kSave = 4,
  kCopyToAll = 7,
  kCopy = 6,
  kPaste = 5,
  kProductLabel = 1048,
};
}  // namespace target_parameters

namespace target_parameters_detail {
using namespace ui;
using namespace target_parameters;
// The Target box is kSorted, so its rows need not follow the order of the copies; this is why
// onInit() searches for the initial row by pointer. As in Windows dialogs, the box's height of 76
// includes the opened list. Paste starts disabled until onInit() or copy() finds the clipboard
// filled. A new access key needs a free letter: T, B, R, W, L, H, A, E, O, S, C and P are taken.
inline constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::StaticText, "&Target", 2, 28, 23, 8, 0},
    {kTarget, ControlKind::ComboBox, "", 62, 26, 89, 76, kDropDown | kSorted | kVerticalScroll},
    {kNoId, ControlKind::StaticText, "Surface File", 2, 42, 40, 8, 0},
    {kSurfaceFile, ControlKind::EditField, "", 62, 40, 89, 12, kAutoHorizontalScroll},
    {kBrowse, ControlKind::PushButton, "&Browse", 152, 39, 29, 14, 0},
    {kNoId, ControlKind::StaticText, "Strike &Radius", 2, 62, 45, 8, 0},
    {kStrikeRadius, ControlKind::EditField, "", 62, 60, 44, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "T&wist", 110, 62, 19, 8, 0},
    {kTwist, ControlKind::EditField, "", 156, 60, 44, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "Segment &Length", 2, 76, 54, 8, 0},
    {kSegmentLength, ControlKind::EditField, "", 62, 74, 44, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "S&hape Seed", 110, 76, 41, 8, 0},
    {kShapeSeed, ControlKind::EditField, "", 156, 74, 44, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "Br&anches", 2, 90, 32, 8, 0},
    {kBranches, ControlKind::EditField, "", 62, 88, 44, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "Branch S&eed", 110, 90, 43, 8, 0},
    {kBranchSeed, ControlKind::EditField, "", 156, 88, 44, 12, kAutoHorizontalScroll},
    {kLoad, ControlKind::PushButton, "L&oad", 207, 23, 50, 14, 0},
    {kSave, ControlKind::PushButton, "&Save", 207, 39, 50, 14, 0},
    {kCopyToAll, ControlKind::PushButton, "Copy to All", 207, 55, 50, 14, 0},
    {kCopy, ControlKind::PushButton, "&Copy", 207, 71, 50, 14, 0},
    {kPaste, ControlKind::PushButton, "&Paste", 207, 87, 50, 14, kDisabled},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 2, 118, 50, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 208, 118, 50, 14, 0},
    {kNoId, ControlKind::Icon, "", 7, 3, 18, 20, 0, kModuleIconResource},
    {kProductLabel, ControlKind::StaticText, kProductName, 30, 4, 39, 8, 0},
    {kNoId, ControlKind::StaticText, kNoticeLine, 30, 12, 131, 8, 0},
};
}  // namespace target_parameters_detail

// There is little room to spare: Cancel ends at 208 + 50 = 258 of 259 units across and 118 + 14 =
// 132 of 135 down, so a wider or lower button needs a larger dialog.
inline constexpr ui::DialogTemplate kTargetParametersTemplate{
    101,
    259,
    135,
    "MS Sans Serif",
    8,
    "Set Target Parameters",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    target_parameters_detail::kControls};

}  // namespace tq
