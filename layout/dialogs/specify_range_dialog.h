// SpecifyRangeDialog: confirms the frame range of an envelope export. Both fields are
// unsigned decimal numbers with no range check, exchanged end frame first.
#pragma once

#include <cstdint>

#include "dialog.h"

namespace tq {

class SpecifyRangeDialog final : public ui::Dialog {
 public:
  SpecifyRangeDialog(ui::Toolkit& toolkit, std::uint32_t startFrame, std::uint32_t endFrame);

  std::uint32_t startFrame() const { return start_; }
  std::uint32_t endFrame() const { return end_; }

 protected:
  void exchangeData(ui::DataExchange& dx) override;

 private:
  std::uint32_t start_;
  std::uint32_t end_;
};

}  // namespace tq
