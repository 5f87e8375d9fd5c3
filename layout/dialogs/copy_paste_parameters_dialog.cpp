/*
 * Edits a private copy of the caller's selection through eight check boxes, one exchange serving
 * both showing and reading.
 */
#include "dialogs/copy_paste_parameters_dialog.h"

#include "data_exchange.h"
#include "dialogs/copy_paste_parameters_template.h"

namespace tq {

using namespace copy_paste_parameters;

// The selection is kept by reference and must outlive the dialog.
CopyPasteParametersDialog::CopyPasteParametersDialog(ui::Toolkit& toolkit,
                                                     CopyPasteSelection& selection)
    : Dialog(toolkit, kCopyPasteParametersTemplate), selection_(selection), boxes_(selection) {}

void CopyPasteParametersDialog::exchangeData(ui::DataExchange& dx) {
  dx.check(kSurface, boxes_.surface);
  dx.check(kStrikeRadius, boxes_.strikeRadius);
  dx.check(kSegmentLength, boxes_.segmentLength);
  dx.check(kBranches, boxes_.branches);
  dx.check(kStrikeSequence, boxes_.strikeSequence);
  dx.check(kTwist, boxes_.twist);
  dx.check(kShapeSeed, boxes_.shapeSeed);
  dx.check(kBranchSeed, boxes_.branchSeed);
}

void CopyPasteParametersDialog::onOk() {
  if (!updateData(true)) return;
  // Copied only after the whole read succeeded, so the caller never sees a partly read selection.
  selection_ = boxes_;
  endDialog(ui::kIdOk);
}

}  // namespace tq
