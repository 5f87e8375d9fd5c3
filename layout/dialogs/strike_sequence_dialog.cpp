/*
 * Edits a private copy of a target's strike bits through a list box whose rows step through the
 * scene's frame range. A change goes to the bits first, and refreshRow() then rebuilds the row's
 * text from them, so the text is never read back. The probability is a percentage in percent_
 * while the dialog is open and becomes a fraction in the working copy on OK. Apply, Set and Clear
 * share rowsToChange() to pick their rows, while a double click inverts just the selected ones.
 */
#include "dialogs/strike_sequence_dialog.h"

#include <cmath>
#include <vector>

#include "data_exchange.h"
#include "dialogs/format_display_number.h"
#include "dialogs/specify_range_dialog.h"
#include "dialogs/strike_envelope.h"
#include "dialogs/strike_frame_bits.h"
#include "dialogs/strike_sequence_template.h"
#include "dialogs/target_randomizer.h"
#include "layout_module.h"

namespace tq {

using namespace strike_sequence;

std::string StrikeRowText(bool struck, std::int64_t frame) {
  return std::string(struck ? "[X] " : "[  ] ") + std::to_string(frame);
}

// step_ is computed from frames_, so frames_ must stay declared before it. Without the lower limit
// of 1, a step of 0 would list the first frame again and again up to the row limit.
StrikeSequenceDialog::StrikeSequenceDialog(ui::Toolkit& toolkit, const BoltInstance& instance,
                                           const TargetEntry& templateTarget)
    : Dialog(toolkit, kStrikeSequenceTemplate),
      instance_(instance),
      working_(NewTargetEntry(templateTarget.item)),
      frames_(LookUpSceneFrames(instance)),
      step_(frames_.step < 1 ? 1 : frames_.step) {
  CopyTargetData(templateTarget, *working_);
}

void StrikeSequenceDialog::exchangeData(ui::DataExchange& dx) {
  dx.number(kProbability, percent_, 0.0, 100.0);
}

bool StrikeSequenceDialog::exchange(bool save) {
  // A failed exchange leaves the field's text as typed; only an accepted value is rewritten in
  // display form.
  if (!updateData(save)) return false;
  window().setText(kProbability, FormatDisplayNumber(percent_));
  return true;
}

void StrikeSequenceDialog::onInit() {
  // Fractions of a percent are cut off, not rounded: a stored 0.125 gives 12.5 and is shown as 12.
  percent_ = std::trunc(working_->StrikeProbability * 100.0);
  exchange(false);
  ui::DialogWindow& w = window();
  int row = 0;
  // Frames 10 to 20 with step 4 give rows for 10, 14 and 18. The 64-bit counter cannot wrap when
  // it steps past a last frame near the 32-bit limit.
  for (std::int64_t f = frames_.first; f <= frames_.last && row < kMostListedFrames;
       f += step_, ++row)
    w.addRow(kFrameList, StrikeRowText(StrikeBit(working_->strikeFrames, f), f), 0);
}

void StrikeSequenceDialog::refreshRow(int row) {
  const std::int64_t f = frameOfRow(row);
  // The new row pushes the old one to row + 1, where it is then deleted. The row count and the
  // other indices stay the same, which the loops calling this rely on.
  window().insertRow(kFrameList, row, StrikeRowText(StrikeBit(working_->strikeFrames, f), f), 0);
  window().deleteRow(kFrameList, row + 1);
}

// Indices are gathered before the caller replaces a row, so the replacing cannot disturb the
// selection being read.
std::vector<int> StrikeSequenceDialog::rowsToChange(const char* question, const char* title) {
  std::vector<int> rows;
  const int count = window().rowCount(kFrameList);
  for (int r = 0; r < count; ++r)
    if (window().isRowSelected(kFrameList, r)) rows.push_back(r);
  if (!rows.empty()) return rows;
  if (messageBox(question, title, ui::MessageButtons::OkCancel) != ui::kIdOk) return rows;
  for (int r = 0; r < count; ++r) rows.push_back(r);
  return rows;
}

void StrikeSequenceDialog::apply() {
  const double probability = percent_ * 0.01;
  RandomSource& random = TheLayoutModule().strikeRandom;
  for (int row : rowsToChange("Randomize ALL frames?", "Randomize Frames")) {
    const std::int64_t f = frameOfRow(row);
    // Frames without a bit take no random draw, and the check also keeps the casts to 32 bits
    // within range.
    if (HasStrikeBit(f))
      RandomizeStrikeFrames(working_->strikeFrames, probability, std::int32_t(f), std::int32_t(f),
                            random);
    refreshRow(row);
  }
}

void StrikeSequenceDialog::setFrames(bool set) {
  const auto rows = set ? rowsToChange("Select all frames?", "Select Frames")
                        : rowsToChange("Clear all frames?", "Clear Frames");
  // Only frames with a row are changed: with a step of 4, the three frames between two rows keep
  // their bits.
  for (int row : rows) {
    SetStrikeBit(working_->strikeFrames, frameOfRow(row), set);
    refreshRow(row);
  }
}

void StrikeSequenceDialog::invertSelected() {
  for (int row = 0; row < window().rowCount(kFrameList); ++row) {
    if (!window().isRowSelected(kFrameList, row)) continue;
    const std::int64_t f = frameOfRow(row);
    SetStrikeBit(working_->strikeFrames, f, !StrikeBit(working_->strikeFrames, f));
    refreshRow(row);
  }
}

// Writes the working bits, so changes not yet confirmed with OK are exported too.
void StrikeSequenceDialog::exportEnvelope() {
  // The range fields hold no negative frames: a scene starting below 0 offers 0.
  const auto unsignedFrame = [](std::int32_t f) { return f < 0 ? 0u : std::uint32_t(f); };
  SpecifyRangeDialog range(toolkit(), unsignedFrame(frames_.first), unsignedFrame(frames_.last));
  if (range.runModal(this) == ui::kIdOk) {
    const auto chosen = RequestFile(instance_, "Save Strike List as Envelope", "*.env",
                                    TheLayoutModule().exportFolder);
    if (chosen)
      WriteStrikeEnvelope(working_->strikeFrames, *chosen, range.startFrame(), range.endFrame());
  }
  bringToTop();
}

void StrikeSequenceDialog::onCommand(int id, ui::Notification n) {
  using ui::Notification;
  // apply() and onOk() work from percent_, and apply() does not read the field itself, so the
  // value is fetched as soon as the field loses the focus.
  if (id == kProbability && n == Notification::KillFocus) {
    exchange(true);
    return;
  }
  if (id == kFrameList && n == Notification::DoubleClicked) return invertSelected();
  if (n != Notification::Clicked) return;
  switch (id) {
    case kApply:
      return apply();
    case kSetFrames:
      return setFrames(true);
    case kClearFrames:
      return setFrames(false);
    case kExportEnvelope:
      return exportEnvelope();
    default:
      return;
  }
}

void StrikeSequenceDialog::onOk() {
  if (!exchange(true)) return;
  working_->StrikeProbability = percent_ * 0.01;
  endDialog(ui::kIdOk);
}

}  // namespace tq
