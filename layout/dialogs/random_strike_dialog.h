// RandomStrikeDialog: draws the strike frames of the selected targets anew over a frame
// range with one probability, and gives them new shape and branch seeds as ticked. With
// the Strike Sequence box cleared, the probability and frame fields are disabled and OK
// leaves every target's strike frames and probability as they were; the ticked seeds are
// still drawn anew.
#pragma once

#include <cstdint>
#include <vector>

#include "bolt_instance.h"
#include "dialog.h"
#include "dialogs/dialog_host_services.h"

namespace tq {

class RandomStrikeDialog final : public ui::Dialog {
 public:
  // templateTarget: the first selected target; it takes the probability on OK.
  RandomStrikeDialog(ui::Toolkit& toolkit, const BoltInstance& instance,
                     TargetEntry& templateTarget);

  // After OK: the randomising action on the selected targets (the template among them),
  // in row order.
  void randomizeTargets(const std::vector<TargetEntry*>& selected);

 protected:
  void onInit() override;
  void onCommand(int id, ui::Notification notification) override;
  void onOk() override;
  void exchangeData(ui::DataExchange& dx) override;

 private:
  RandomStrikeDialog(ui::Toolkit& toolkit, const SceneFrames& scene, TargetEntry& templateTarget);
  bool exchange(bool save);
  void enableStrikeFields();

  TargetEntry& owner_;
  std::int32_t endFrame_;
  std::int32_t startFrame_;
  int shapeSeedBox_ = 1;
  int strikeSequenceBox_ = 1;
  int branchSeedBox_ = 1;
  double percent_;
};

}  // namespace tq
