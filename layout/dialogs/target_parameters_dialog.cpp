/*
 * Moves the parameters of one target at a time between its working copy, the dialog's members and
 * the controls. loadFrom() goes from copy to controls, and storeInto() goes back through the
 * checks. Each row of the Target box carries the pointer to its copy, and currentIndex_ remembers
 * which row the fields belong to, because the box has already moved on when a selection change is
 * reported. Strike frames and their probability have no field here, so Copy, Paste and Copy to All
 * transfer them directly between entries.
 */
#include "dialogs/target_parameters_dialog.h"

#include <cstring>

#include "data_exchange.h"
#include "dialogs/dialog_host_services.h"
#include "dialogs/format_display_number.h"
#include "dialogs/target_parameters_template.h"
#include "dialogs/target_settings_file.h"
#include "dialogs/target_settings_writer.h"
#include "fixed_text.h"
#include "layout_module.h"

namespace tq {

using namespace target_parameters;

namespace {

// Upper limits of the two bounded fields, whose lower limit is 0; the other numbers are exchanged
// without limits.
constexpr std::int32_t kMostBranches = 32;
constexpr double kMostTwist = 1.414;

}  // namespace

// Takes over the vector but not the entries it points to: they must outlive the dialog's use of
// them, since the rows keep the same pointers.
TargetParametersDialog::TargetParametersDialog(ui::Toolkit& toolkit, BoltInstance& instance,
                                               std::vector<TargetEntry*> workingCopies,
                                               int initialIndex)
    : Dialog(toolkit, kTargetParametersTemplate),
      instance_(instance),
      copies_(std::move(workingCopies)),
      initialIndex_(initialIndex) {}

void TargetParametersDialog::exchangeData(ui::DataExchange& dx) {
  dx.integer(kBranches, branches_, 0, kMostBranches);
  dx.number(kStrikeRadius, strikeRadius_);
  dx.number(kTwist, twist_, 0.0, kMostTwist);
  dx.integer(kBranchSeed, branchSeed_);
  dx.integer(kShapeSeed, shapeSeed_);
  dx.number(kSegmentLength, segLen_);
  // One less than the capacity leaves room for the terminating zero in the entry's fixed-size
  // Surface array.
  dx.line(kSurfaceFile, surface_, "Surface File", kSurfaceCapacity - 1);
}

bool TargetParametersDialog::exchange(bool save) {
  if (!updateData(save)) return false;
  window().setText(kStrikeRadius, FormatDisplayNumber(strikeRadius_));
  window().setText(kTwist, FormatDisplayNumber(twist_));
  window().setText(kSegmentLength, FormatDisplayNumber(segLen_));
  return true;
}

// Follows the box, not currentIndex_. The two differ while chooseTarget() is leaving one target
// for another, so that method looks up both copies by row instead.
TargetEntry* TargetParametersDialog::selectedCopy() const {
  return reinterpret_cast<TargetEntry*>(window().rowData(kTarget, window().currentRow(kTarget)));
}

void TargetParametersDialog::loadFrom(const TargetEntry& copy) {
  branches_ = copy.parameters.Branches;
  strikeRadius_ = copy.StrikeRadius;
  twist_ = copy.parameters.Twist;
  branchSeed_ = copy.parameters.BranchSeed;
  // The Shape Seed field edits the entry's BoltSeed.
  shapeSeed_ = copy.parameters.BoltSeed;
  segLen_ = copy.parameters.SegLen;
  surface_ = std::string(FixedText(copy.Surface));
  exchange(false);
}

bool TargetParametersDialog::storeInto(TargetEntry& copy) {
  // Every field is checked before the first assignment, so a rejected value never leaves the copy
  // half updated.
  if (!exchange(true)) return false;
  copy.parameters.Branches = branches_;
  copy.StrikeRadius = strikeRadius_;
  copy.parameters.Twist = twist_;
  copy.parameters.BranchSeed = branchSeed_;
  copy.parameters.BoltSeed = shapeSeed_;
  copy.parameters.SegLen = segLen_;
  SetFixedText(copy.Surface, surface_);
  return true;
}

void TargetParametersDialog::onInit() {
  ui::DialogWindow& w = window();
  w.clearRows(kTarget);
  for (TargetEntry* copy : copies_)
    w.addRow(kTarget, ItemName(instance_, copy->item), reinterpret_cast<std::uintptr_t>(copy));
  // Without targets the fields show the members' initial values, currentIndex_ stays -1 and Paste
  // keeps the disabled state given by the template.
  if (copies_.empty()) {
    exchange(false);
    return;
  }
  // An index outside the list falls back to the first copy: with three copies, both -1 and 3
  // become 0.
  const int initial = initialIndex_ < 0 || initialIndex_ >= int(copies_.size()) ? 0 : initialIndex_;
  // The box sorts like the Targets list, so the initial row is normally the initial index;
  // finding it by its copy keeps the two in step even where names tie.
  int row = initial;
  for (int r = 0; r < w.rowCount(kTarget); ++r)
    if (w.rowData(kTarget, r) == reinterpret_cast<std::uintptr_t>(copies_[std::size_t(initial)]))
      row = r;
  w.setCurrentRow(kTarget, row);
  currentIndex_ = row;
  w.setEnabled(kPaste, TheLayoutModule().clipboardHoldsCopy);
  loadFrom(*selectedCopy());
}

void TargetParametersDialog::onCommand(int id, ui::Notification n) {
  if (id == kTarget && n == ui::Notification::SelectionChanged) return chooseTarget();
  if (n != ui::Notification::Clicked) return;
  switch (id) {
    case kBrowse:
      return browse();
    case kLoad:
      return load();
    case kSave:
      return save();
    case kCopy:
      return copy();
    case kPaste:
      return paste();
    case kCopyToAll:
      return copyToAll();
    default:
      return;
  }
}

// When the user goes from row 0 to row 2, currentRow() already gives 2 while the fields still hold
// row 0. They are therefore stored through currentIndex_ first, and only then is row 2 loaded and
// remembered.
void TargetParametersDialog::chooseTarget() {
  ui::DialogWindow& w = window();
  const int chosen = w.currentRow(kTarget);
  if (currentIndex_ != -1) {
    auto* current = reinterpret_cast<TargetEntry*>(w.rowData(kTarget, currentIndex_));
    if (current && !storeInto(*current)) {
      // The fields still hold the shown target: the box goes back to it too.
      w.setCurrentRow(kTarget, currentIndex_);
      return;
    }
  }
  auto* next = reinterpret_cast<TargetEntry*>(w.rowData(kTarget, chosen));
  if (!next) return;
  loadFrom(*next);
  currentIndex_ = chosen;
}

// Only the shown target needs storing, as the others were stored when they were left. A rejected
// field keeps the dialog open. The box is still read after endDialog(), so the window must outlast
// that call.
void TargetParametersDialog::onOk() {
  if (!exchange(true)) return;
  endDialog(ui::kIdOk);
  if (TargetEntry* copy = selectedCopy()) {
    copy->parameters.Branches = branches_;
    copy->StrikeRadius = strikeRadius_;
    copy->parameters.Twist = twist_;
    copy->parameters.BranchSeed = branchSeed_;
    copy->parameters.BoltSeed = shapeSeed_;
    copy->parameters.SegLen = segLen_;
    SetFixedText(copy->Surface, surface_);
  }
}

void TargetParametersDialog::browse() {
  const auto chosen =
      RequestFile(instance_, "Load Surface", "*.srf", TheLayoutModule().browseFolder);
  // Only the control changes here; surface_ and the working copy receive the name at the next
  // exchange that reads the fields.
  if (chosen) window().setText(kSurfaceFile, *chosen);
  bringToTop();
}

void TargetParametersDialog::load() {
  const auto chosen =
      RequestFile(instance_, "Load Target Settings", "*.tgt", TheLayoutModule().loadFolder);
  if (chosen) {
    if (TargetEntry* copy = selectedCopy()) {
      // The file is read straight into the working copy, and loadFrom() then replaces what the
      // fields showed, including edits not yet stored.
      ReadTargetSettings(*copy, *chosen);
      loadFrom(*copy);
    }
  }
  bringToTop();
}

void TargetParametersDialog::save() {
  const auto chosen =
      RequestFile(instance_, "Save Target Settings", "*.tgt", TheLayoutModule().saveFolder);
  if (chosen) {
    TargetEntry* copy = selectedCopy();
    // The fields are checked after the file name is chosen; if one is rejected, no file is
    // written. On success the working copy is updated as well.
    if (copy && storeInto(*copy)) WriteTargetSettings(*copy, *chosen);
  }
  bringToTop();
}

// Fills the clipboard from the freshly read members without updating the working copy. The strike
// data comes from the copy because no member holds it.
void TargetParametersDialog::copy() {
  if (!exchange(true)) return;
  LayoutModule& module = TheLayoutModule();
  TargetEntry& clip = module.ParameterClipboard;
  clip.parameters.SegLen = segLen_;
  clip.parameters.Twist = twist_;
  clip.parameters.Branches = branches_;
  clip.parameters.BoltSeed = shapeSeed_;
  clip.parameters.BranchSeed = branchSeed_;
  clip.StrikeRadius = strikeRadius_;
  SetFixedText(clip.Surface, surface_);
  if (const TargetEntry* shown = selectedCopy()) {
    clip.strikeFrames = shown->strikeFrames;
    clip.StrikeProbability = shown->StrikeProbability;
  }
  // The flag lives in the module beside the clipboard, so a dialog opened later finds it in
  // onInit() and enables Paste.
  module.clipboardHoldsCopy = true;
  window().setEnabled(kPaste, true);
}

void TargetParametersDialog::paste() {
  LayoutModule& module = TheLayoutModule();
  if (!module.clipboardHoldsCopy) return;
  CopyPasteParametersDialog groups(toolkit(), selection_);
  if (groups.runModal(this) != ui::kIdOk) return;
  const TargetEntry& clip = module.ParameterClipboard;
  // Chosen groups go into the members, and the final exchange shows them; the working copy gets
  // them when the fields are next stored. The strike sequence is the exception and changes the
  // copy at once.
  if (selection_.branches) branches_ = clip.parameters.Branches;
  if (selection_.strikeRadius) strikeRadius_ = clip.StrikeRadius;
  if (selection_.twist) twist_ = clip.parameters.Twist;
  if (selection_.branchSeed) branchSeed_ = clip.parameters.BranchSeed;
  if (selection_.shapeSeed) shapeSeed_ = clip.parameters.BoltSeed;
  if (selection_.segmentLength) segLen_ = clip.parameters.SegLen;
  if (selection_.surface) surface_ = std::string(FixedText(clip.Surface));
  if (selection_.strikeSequence) {
    if (TargetEntry* shown = selectedCopy()) {
      shown->strikeFrames = clip.strikeFrames;
      shown->StrikeProbability = clip.StrikeProbability;
    }
  }
  exchange(false);
}

void TargetParametersDialog::copyToAll() {
  TargetEntry* shown = selectedCopy();
  // Storing first makes the shown copy the single source for the others and stops the operation if
  // a field is rejected. This store remains even when the group dialog is cancelled.
  if (!shown || !storeInto(*shown)) return;
  CopyPasteParametersDialog groups(toolkit(), selection_);
  if (groups.runModal(this) != ui::kIdOk) return;
  const BoltParameters& from = shown->parameters;
  for (TargetEntry* other : copies_) {
    if (other == shown) continue;
    BoltParameters& to = other->parameters;
    if (selection_.segmentLength) to.SegLen = from.SegLen;
    if (selection_.branches) to.Branches = from.Branches;
    if (selection_.twist) to.Twist = from.Twist;
    if (selection_.shapeSeed) to.BoltSeed = from.BoltSeed;
    if (selection_.branchSeed) to.BranchSeed = from.BranchSeed;
    if (selection_.strikeRadius) other->StrikeRadius = shown->StrikeRadius;
    if (selection_.strikeSequence) {
      other->strikeFrames = shown->strikeFrames;
      other->StrikeProbability = shown->StrikeProbability;
    }
    // Both arrays belong to the same type and have equal size, so the whole buffer can be copied
    // without measuring the text.
    if (selection_.surface) std::memcpy(other->Surface, shown->Surface, sizeof other->Surface);
  }
}

}  // namespace tq
