// Dialog resource 105, Strike Sequence: the frame list with its buttons and the strike
// probability, in dialog units, in tab order.
#pragma once

#include "dialog_template.h"
#include "dialogs/product_text.h"
#include "toolkit.h"

namespace tq {

namespace strike_sequence {
// onCommand() and the data exchange find controls by these ids, so each must be unique within this
// dialog. Their order here means nothing; the tab order is that of kControls.
enum : int {
  kProbability = 1029,
  kApply = 1026,
  kExportEnvelope = 1040,
  kSetFrames = 1028,
  kClearFrames = 1027,
  kFrameList = 1023,
  kProductLabel = 1048,
};
}  // namespace strike_sequence

namespace strike_sequence_detail {
using namespace ui;
using namespace strike_sequence;
// The frame list needs kExtendedSelection so that rowsToChange() can find several rows selected,
// and kNotify so that a double click reaches onCommand(). The probability label stands directly
// before its field because, as in Windows dialogs, a label's access key moves the focus to the
// next control that can take it.
inline constexpr ControlTemplate kControls[] = {
    {kNoId, ControlKind::Icon, "", 7, 3, 18, 20, 0, kModuleIconResource},
    {kProductLabel, ControlKind::StaticText, kProductName, 30, 4, 39, 8, 0},
    {kNoId, ControlKind::StaticText, kNoticeLine, 30, 12, 131, 8, 0},
    {kNoId, ControlKind::StaticText, "Strike &Probability", 7, 32, 60, 8, 0},
    {kProbability, ControlKind::EditField, "", 70, 30, 36, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "%", 108, 32, 8, 8, 0},
    {kApply, ControlKind::PushButton, "&Apply", 120, 29, 60, 14, 0},
    {kExportEnvelope, ControlKind::PushButton, "&Export Envelope", 120, 47, 60, 14, 0},
    {kSetFrames, ControlKind::PushButton, "&Set Frames", 120, 65, 60, 14, 0},
    {kClearFrames, ControlKind::DefaultPushButton, "&Clear Frames", 120, 83, 60, 14, 0},
    {kFrameList, ControlKind::ListBox, "", 7, 47, 106, 130,
     kExtendedSelection | kNotify | kVerticalScroll},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 120, 145, 60, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 120, 163, 60, 14, 0},
};
}  // namespace strike_sequence_detail

// The size leaves a margin of 7 units: the buttons end at 120 + 60 = 180 of 187 across, the list
// at 47 + 130 = 177 of 184 down.
inline constexpr ui::DialogTemplate kStrikeSequenceTemplate{
    105,
    187,
    184,
    "MS Sans Serif",
    8,
    "Strike Sequence",
    ui::kModalFrame | ui::kCaption | ui::kSystemMenu,
    strike_sequence_detail::kControls};

}  // namespace tq
