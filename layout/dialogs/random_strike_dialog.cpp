/*
 * Carries values from a template target and the scene through the fields to all the selected
 * targets. The constructor loads the frame range and the probability as a percentage, exchange
 * moves them to and from the fields, and onOk stores the probability in the template. The caller
 * then runs randomizeTargets, which draws from what the members hold.
 */
#include "dialogs/random_strike_dialog.h"

#include "data_exchange.h"
#include "dialogs/dialog_host_services.h"
#include "dialogs/format_display_number.h"
#include "dialogs/random_strike_template.h"
#include "dialogs/target_randomizer.h"
#include "layout_module.h"

namespace tq {

using namespace random_strike;

RandomStrikeDialog::RandomStrikeDialog(ui::Toolkit& toolkit, const BoltInstance& instance,
                                       TargetEntry& templateTarget)
    : RandomStrikeDialog(toolkit, LookUpSceneFrames(instance), templateTarget) {}

RandomStrikeDialog::RandomStrikeDialog(ui::Toolkit& toolkit, const SceneFrames& scene,
                                       TargetEntry& templateTarget)
    : Dialog(toolkit, kRandomStrikeTemplate),
      owner_(templateTarget),
      endFrame_(scene.last),
      startFrame_(scene.first),
      percent_(templateTarget.StrikeProbability * 100.0) {}

void RandomStrikeDialog::exchangeData(ui::DataExchange& dx) {
  dx.integer(kEndFrame, endFrame_);
  dx.integer(kStartFrame, startFrame_);
  dx.check(kShapeSeed, shapeSeedBox_);
  dx.check(kStrikeSequence, strikeSequenceBox_);
  dx.check(kBranchSeed, branchSeedBox_);
  dx.number(kProbability, percent_, 0.0, 100.0);
}

bool RandomStrikeDialog::exchange(bool save) {
  if (!updateData(save)) return false;
  window().setText(kProbability, FormatDisplayNumber(percent_));
  return true;
}

void RandomStrikeDialog::enableStrikeFields() {
  // Typed values are read first, so that showing the members again does not undo them. If the read
  // fails, the fields are still enabled by the box, but nothing is written over the text.
  const bool read = exchange(true);
  const bool on = window().isChecked(kStrikeSequence);
  for (int id : {kProbabilityLabel, kProbability, kPercentLabel, kStartLabel, kStartFrame,
                 kEndLabel, kEndFrame})
    window().setEnabled(id, on);
  if (read) exchange(false);
}

void RandomStrikeDialog::onInit() {
  exchange(false);
  enableStrikeFields();
}

void RandomStrikeDialog::onCommand(int id, ui::Notification n) {
  if (id == kStrikeSequence && n == ui::Notification::Clicked) enableStrikeFields();
}

void RandomStrikeDialog::onOk() {
  if (!exchange(true)) return;
  // Back from percent to a fraction: 25 becomes 0.25.
  if (strikeSequenceBox_) owner_.StrikeProbability = percent_ * 0.01;
  endDialog(ui::kIdOk);
}

void RandomStrikeDialog::randomizeTargets(const std::vector<TargetEntry*>& selected) {
  RandomSource& random = TheLayoutModule().strikeRandom;
  // Packs the two boxes into one number: 0 for neither, 1 for shape, 2 for branch, 3 for both.
  const int seedKind = 2 * branchSeedBox_ + shapeSeedBox_;
  // The template has a draw of its own before the loop. All draws share strikeRandom, so their
  // order affects the results.
  if (strikeSequenceBox_)
    RandomizeStrikeFrames(owner_.strikeFrames, owner_.StrikeProbability, startFrame_, endFrame_,
                          random);
  for (TargetEntry* entry : selected) {
    if (strikeSequenceBox_) {
      entry->StrikeProbability = owner_.StrikeProbability;
      RandomizeStrikeFrames(entry->strikeFrames, entry->StrikeProbability, startFrame_, endFrame_,
                            random);
    }
    RerollTargetSeeds(*entry, seedKind, random);
  }
}

}  // namespace tq
