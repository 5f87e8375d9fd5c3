// Dialog resource 108, Random Strike: the probability and frame range of a random strike
// (framed by a group box whose caption is the Strike Sequence check box) and the seed
// boxes, in dialog units, in tab order.
#pragma once

#include "dialog_template.h"
#include "toolkit.h"

namespace tq {

namespace random_strike {
enum : int {
  kStrikeSequence = 1042,
  kProbabilityLabel = 1041,
  kProbability = 1037,
  kPercentLabel = 1047,
  kStartLabel = 1045,
  kStartFrame = 1038,
  kEndLabel = 1046,
  kEndFrame = 1039,
  kShapeSeed = 1043,
  kBranchSeed = 1044,
};
}  // namespace random_strike

namespace random_strike_detail {
using namespace ui;
using namespace random_strike;
inline constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::GroupBox, "", 7, 7, 130, 64, 0},
    {kStrikeSequence, ControlKind::CheckBox, "Strike Se&quence", 13, 5, 68, 10, kAutoCheck},
    {kProbabilityLabel, ControlKind::StaticText, "Strike &Probability", 13, 22, 62, 8,
     kRightAligned},
    {kProbability, ControlKind::EditField, "", 79, 20, 40, 12, kAutoHorizontalScroll},
    {kPercentLabel, ControlKind::StaticText, "%", 122, 22, 8, 8, 0},
    {kStartLabel, ControlKind::StaticText, "&Start Frame", 13, 38, 62, 8, kRightAligned},
    {kStartFrame, ControlKind::EditField, "", 79, 36, 40, 12, kAutoHorizontalScroll},
    {kEndLabel, ControlKind::StaticText, "&End Frame", 13, 54, 62, 8, kRightAligned},
    {kEndFrame, ControlKind::EditField, "", 79, 52, 40, 12, kAutoHorizontalScroll},
    {kShapeSeed, ControlKind::CheckBox, "S&hape Seed", 13, 78, 60, 10, kAutoCheck},
    {kBranchSeed, ControlKind::CheckBox, "&Branch Seed", 79, 78, 60, 10, kAutoCheck},
    {kIdCancel, ControlKind::PushButton, "Cancel", 145, 24, 50, 14, 0},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 145, 6, 50, 14, 0},
};
}  // namespace random_strike_detail

inline constexpr ui::DialogTemplate kRandomStrikeTemplate{
    108,
    202,
    96,
    "MS Sans Serif",
    8,
    "Random Strike",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    random_strike_detail::kControls};

}  // namespace tq
