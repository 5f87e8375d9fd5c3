// Dialog resource 104, Assign Targets: the controls as the resource lays them out, in
// dialog units, in tab order.
#pragma once

#include "dialog_template.h"
#include "dialogs/product_text.h"
#include "toolkit.h"

namespace tq {

namespace assign_targets {
// The dialog's code addresses its controls by these ids in exchangeData, updateButtons and
// onCommand. Other dialogs use some of the same names with other numbers, kStrikeSequence among
// them, so the namespace has to keep them apart.
enum : int {
  kSourceName = 1035,
  kItemsInScene = 1012,
  kAdd = 1015,
  kRemove = 1014,
  kAddAll = 1018,
  kRemoveAll = 1017,
  kAllTargets = 1019,
  kNearestTarget = 1020,
  kOneTarget = 1021,
  kStrikeSequence = 1004,
  kRandomize = 1005,
  kTargets = 1011,
  kSetParameters = 1016,
  kProductLabel = 1048,
};
}  // namespace assign_targets

namespace assign_targets_detail {
using namespace ui;
using namespace assign_targets;
// Shared by both lists. With kSorted a new row lands by its text, so code must use the index
// addRow returns; kNotify lets a list report the selection changes and double clicks that
// onCommand acts on.
inline constexpr std::uint32_t kListStyle =
    kSorted | kExtendedSelection | kNotify | kVerticalScroll;
// After id, kind and text come left, top, width, height and style. Only kAllTargets among the
// radio buttons has kGroupStart, so the three form one group, exchanged as the single value
// strikeMode_, and must stay together in this order.
inline constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::StaticText, "Source Name", 6, 30, 46, 8, 0},
    {kSourceName, ControlKind::EditField, "", 54, 28, 79, 11, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "Items in Scene", 6, 44, 99, 8, 0},
    {kItemsInScene, ControlKind::ListBox, "", 7, 54, 102, 136, kListStyle},
    {kAdd, ControlKind::PushButton, "> &Add >", 113, 60, 67, 14, 0},
    {kRemove, ControlKind::PushButton, "< &Remove <", 113, 76, 67, 14, 0},
    {kAddAll, ControlKind::PushButton, ">> Add  All >>", 113, 94, 67, 14, 0},
    {kRemoveAll, ControlKind::PushButton, "<< Remove All <<", 113, 111, 67, 14, 0},
    {kNoId, ControlKind::GroupBox, "Strike Options", 113, 130, 67, 43, 0},
    {kAllTargets, ControlKind::RadioButton, "All &Targets", 119, 139, 46, 10,
     kAutoCheck | kGroupStart},
    {kNearestTarget, ControlKind::RadioButton, "&Nearest Target", 119, 149, 60, 10, kAutoCheck},
    {kOneTarget, ControlKind::RadioButton, "&One Target", 119, 159, 48, 10, kAutoCheck},
    {kStrikeSequence, ControlKind::PushButton, "Strike &Sequence", 113, 175, 67, 14, kNoTabStop},
    {kRandomize, ControlKind::PushButton, "&Randomize", 113, 193, 67, 14, kNoTabStop},
    {kNoId, ControlKind::StaticText, "Targets", 183, 44, 75, 8, 0},
    {kTargets, ControlKind::ListBox, "", 183, 54, 102, 137, kListStyle},
    {kSetParameters, ControlKind::PushButton, "Set &Parameters", 183, 193, 102, 14, 0},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 7, 193, 50, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 59, 193, 50, 14, 0},
    {kNoId, ControlKind::Icon, "", 7, 3, 18, 20, 0, kModuleIconResource},
    {kProductLabel, ControlKind::StaticText, kProductName, 30, 4, 39, 8, 0},
    {kNoId, ControlKind::StaticText, kNoticeLine, 30, 12, 131, 8, 0},
};
}  // namespace assign_targets_detail

// The caption serves the target limit message; onInit gives the window itself a longer title.
// Controls have to fit into 291 by 210 units: the Targets list ends at 183 + 102 = 285.
inline constexpr ui::DialogTemplate kAssignTargetsTemplate{
    104,
    291,
    210,
    "MS Sans Serif",
    8,
    "Assign Targets",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    assign_targets_detail::kControls};

}  // namespace tq
