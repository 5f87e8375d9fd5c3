// CopyPasteParametersDialog: asks which groups of parameters Paste and Copy to All carry.
// It opens with the boxes as the selection says; OK reads them back into the selection and
// Cancel leaves it alone.
#pragma once

#include "dialog.h"

namespace tq {

// One flag per group; all set when a Set Target Parameters dialog is made.
struct CopyPasteSelection {
  int surface = 1;
  int strikeRadius = 1;
  int segmentLength = 1;
  int branches = 1;
  int strikeSequence = 1;  // strikeFrames and StrikeProbability
  int twist = 1;
  int shapeSeed = 1;
  int branchSeed = 1;
};

class CopyPasteParametersDialog final : public ui::Dialog {
 public:
  CopyPasteParametersDialog(ui::Toolkit& toolkit, CopyPasteSelection& selection);

 protected:
  void onOk() override;
  void exchangeData(ui::DataExchange& dx) override;

 private:
  CopyPasteSelection& selection_;
  CopyPasteSelection boxes_;
};

}  // namespace tq
