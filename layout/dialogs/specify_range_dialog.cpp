/*
 * Holds the two frame numbers given by the caller and exchanges them with the edit fields; a start
 * at or past the end is left for the envelope formatter to handle.
 */
#include "dialogs/specify_range_dialog.h"

#include "data_exchange.h"
#include "dialogs/specify_range_template.h"

namespace tq {

SpecifyRangeDialog::SpecifyRangeDialog(ui::Toolkit& toolkit, std::uint32_t startFrame,
                                       std::uint32_t endFrame)
    : Dialog(toolkit, kSpecifyRangeTemplate), start_(startFrame), end_(endFrame) {}

void SpecifyRangeDialog::exchangeData(ui::DataExchange& dx) {
  dx.unsignedInteger(specify_range::kEndFrame, end_);
  dx.unsignedInteger(specify_range::kStartFrame, start_);
}

}  // namespace tq
