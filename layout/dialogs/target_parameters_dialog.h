// TargetParametersDialog (Set Target Parameters): edits the bolt parameters of a bolt's
// targets one at a time, on working copies that the caller owns and keeps or drops. The
// Target box picks the target shown; the fields are read back (and checked) whenever the
// shown target is left, on OK, Save, Copy and Copy to All; a field that fails shows its
// warning, takes the focus and stops that operation. Settings files are loaded and saved
// through the host's file request, each button starting in the folder it last used, and
// parameters travel through the module's clipboard (Copy, Paste, Copy to All).
#pragma once

#include <string>
#include <vector>

#include "bolt_instance.h"
#include "dialog.h"
#include "dialogs/copy_paste_parameters_dialog.h"

namespace tq {

class TargetParametersDialog final : public ui::Dialog {
 public:
  // workingCopies: one per Targets row, in row order, none null; initialIndex: the row
  // shown first (clamped to the list).
  TargetParametersDialog(ui::Toolkit& toolkit, BoltInstance& instance,
                         std::vector<TargetEntry*> workingCopies, int initialIndex);

 protected:
  void onInit() override;
  void onCommand(int id, ui::Notification notification) override;
  void onOk() override;
  void exchangeData(ui::DataExchange& dx) override;

 private:
  // The exchange with the controls, followed on success by the rewriting of the three
  // real fields in their display form.
  bool exchange(bool save);
  TargetEntry* selectedCopy() const;
  void loadFrom(const TargetEntry& copy);
  bool storeInto(TargetEntry& copy);
  void chooseTarget();
  void browse();
  void load();
  void save();
  void copy();
  void paste();
  void copyToAll();

  BoltInstance& instance_;
  std::vector<TargetEntry*> copies_;
  int initialIndex_;
  int currentIndex_ = -1;
  CopyPasteSelection selection_;
  std::int32_t branches_ = 0;
  double strikeRadius_ = 0.0;
  double twist_ = 0.0;
  std::int32_t branchSeed_ = 0;
  std::int32_t shapeSeed_ = 0;
  double segLen_ = 0.0;
  std::string surface_;
};

}  // namespace tq
