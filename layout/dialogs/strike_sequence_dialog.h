// StrikeSequenceDialog: shows a target's strike frames over the scene's frame range, one
// list row per listed frame ("[X] 12" struck, "[  ] 13" not), and lets the user set, clear,
// invert or draw them at random with a probability, and export them as an envelope. It
// works on its own copy of the template target; the caller takes the frames and the
// probability from working() after OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bolt_instance.h"
#include "dialog.h"
#include "dialogs/dialog_host_services.h"

namespace tq {

// A list box holds at most this many rows; frames past them are not listed.
inline constexpr std::int32_t kMostListedFrames = 32767;

class StrikeSequenceDialog final : public ui::Dialog {
 public:
  StrikeSequenceDialog(ui::Toolkit& toolkit, const BoltInstance& instance,
                       const TargetEntry& templateTarget);

  const TargetEntry& working() const { return *working_; }

  // The frame of list row k: the scene's first frame plus k steps (a step below 1 counts
  // as 1).
  std::int64_t frameOfRow(int row) const { return frames_.first + std::int64_t(row) * step_; }

 protected:
  void onInit() override;
  void onCommand(int id, ui::Notification notification) override;
  void onOk() override;
  void exchangeData(ui::DataExchange& dx) override;

 private:
  bool exchange(bool save);
  void refreshRow(int row);
  // The selected rows, or every row after the question was answered OK; empty otherwise.
  std::vector<int> rowsToChange(const char* question, const char* title);
  void apply();
  void setFrames(bool set);
  void invertSelected();
  void exportEnvelope();

  const BoltInstance& instance_;
  TargetPtr working_;
  SceneFrames frames_;
  std::int32_t step_ = 1;
  double percent_ = 0.0;
};

// A frame's row text: "[X] f" when struck, "[  ] f" when not.
std::string StrikeRowText(bool struck, std::int64_t frame);

}  // namespace tq
