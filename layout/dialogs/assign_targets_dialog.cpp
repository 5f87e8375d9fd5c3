#include "dialogs/assign_targets_dialog.h"

#include <algorithm>
#include <unordered_map>

#include "data_exchange.h"
#include "dialogs/assign_targets_template.h"
#include "dialogs/dialog_host_services.h"
#include "dialogs/random_strike_dialog.h"
#include "dialogs/strike_sequence_dialog.h"
#include "dialogs/target_parameters_dialog.h"
#include "fixed_text.h"
#include "scene_items.h"

namespace tq {

using namespace assign_targets;

std::string AssignTargetsTitle() {
  std::string title(kProductName);
  title += ' ';
  title += kProductVersion;
  title += ' ';
  title += kProductCaption;
  return title;
}

AssignTargetsDialog::AssignTargetsDialog(ui::Toolkit& toolkit, BoltInstance& instance)
    : Dialog(toolkit, kAssignTargetsTemplate), instance_(instance) {}

void AssignTargetsDialog::exchangeData(ui::DataExchange& dx) {
  dx.radio(kAllTargets, strikeMode_);
  dx.line(kSourceName, sourceName_, "Source Name");
}

TargetEntry* AssignTargetsDialog::entryOf(int list, int row) const {
  return reinterpret_cast<TargetEntry*>(window().rowData(list, row));
}

int AssignTargetsDialog::addRow(int list, TargetEntry* entry) {
  return window().addRow(list, ItemName(instance_, entry->item),
                         reinterpret_cast<std::uintptr_t>(entry));
}

void AssignTargetsDialog::onInit() {
  ValidateTargets(instance_, true);
  strikeMode_ = instance_.StrikeMode;
  sourceName_ = std::string(FixedText(instance_.Name));
  updateData(false);
  window().setTitle(AssignTargetsTitle());

  window().clearRows(kItemsInScene);
  if (CanEnumerateItems(instance_)) {
    ForEachSceneItem(*instance_.itemInfo, [this](LWItemID item) {
      rowEntries_.push_back(NewTargetEntry(item));
      addRow(kItemsInScene, rowEntries_.back().get());
      return true;
    });
  }
  for (const TargetPtr& target : instance_.targets) {
    const std::string name = ItemName(instance_, target->item);
    const int row = window().findRowPrefix(kItemsInScene, name);
    TargetEntry* entry = nullptr;
    if (row >= 0) {
      entry = entryOf(kItemsInScene, row);
      window().deleteRow(kItemsInScene, row);
    } else {
      // No row carries the name (the host could not list the item): the target still shows,
      // so OK does not lose it.
      rowEntries_.push_back(std::make_unique<TargetEntry>());
      entry = rowEntries_.back().get();
    }
    CopyTargetData(*target, *entry);
    window().addRow(kTargets, name, reinterpret_cast<std::uintptr_t>(entry));
  }
  updateButtons();
}

void AssignTargetsDialog::updateButtons() {
  ui::DialogWindow& w = window();
  const bool haveTargets = w.rowCount(kTargets) > 0;
  const bool targetsSelected = w.selectedRowCount(kTargets) > 0;
  w.setEnabled(kSetParameters, haveTargets);
  w.setEnabled(kRemoveAll, haveTargets);
  w.setEnabled(kAddAll, w.rowCount(kItemsInScene) > 0);
  w.setEnabled(kStrikeSequence, targetsSelected);
  w.setEnabled(kRandomize, targetsSelected);
  w.setEnabled(kRemove, targetsSelected);
  w.setEnabled(kAdd, w.selectedRowCount(kItemsInScene) > 0);
}

void AssignTargetsDialog::moveRow(int from, int row, int to, bool select) {
  TargetEntry* entry = entryOf(from, row);
  const int added = addRow(to, entry);
  if (select) window().setRowSelected(to, added, true);
  window().deleteRow(from, row);
}

void AssignTargetsDialog::moveSelected(int from, int to) {
  std::vector<int> rows;
  for (int r = 0; r < window().rowCount(from); ++r)
    if (window().isRowSelected(from, r)) rows.push_back(r);
  for (int r : rows) {
    const int added = addRow(to, entryOf(from, r));
    window().setRowSelected(to, added, true);
  }
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) window().deleteRow(from, *r);
  updateButtons();
}

void AssignTargetsDialog::moveAll(int from, int to) {
  for (int r = window().rowCount(from) - 1; r >= 0; --r) moveRow(from, r, to, false);
  updateButtons();
}

void AssignTargetsDialog::moveFocusRow(int from, int to) {
  const int row = window().focusRow(from);
  if (row < 0) return;
  moveRow(from, row, to, false);
  updateButtons();
}

std::vector<TargetEntry*> AssignTargetsDialog::selectedTargets() const {
  std::vector<TargetEntry*> out;
  for (int r = 0; r < window().rowCount(kTargets); ++r)
    if (window().isRowSelected(kTargets, r)) out.push_back(entryOf(kTargets, r));
  return out;
}

void AssignTargetsDialog::onCommand(int id, ui::Notification n) {
  using ui::Notification;
  if (n == Notification::SelectionChanged && (id == kItemsInScene || id == kTargets))
    return updateButtons();
  if (n == Notification::DoubleClicked && id == kItemsInScene)
    return moveFocusRow(kItemsInScene, kTargets);
  if (n == Notification::DoubleClicked && id == kTargets)
    return moveFocusRow(kTargets, kItemsInScene);
  if (n != Notification::Clicked) return;
  switch (id) {
    case kAdd:
      return moveSelected(kItemsInScene, kTargets);
    case kRemove:
      return moveSelected(kTargets, kItemsInScene);
    case kAddAll:
      return moveAll(kItemsInScene, kTargets);
    case kRemoveAll:
      return moveAll(kTargets, kItemsInScene);
    case kSetParameters:
      return setParameters();
    case kStrikeSequence:
      return strikeSequence();
    case kRandomize:
      return randomize();
    default:
      return;
  }
}

void AssignTargetsDialog::setParameters() {
  ui::DialogWindow& w = window();
  const int rows = w.rowCount(kTargets);
  if (rows == 0) return;
  int initial = 0;
  while (initial < rows && !w.isRowSelected(kTargets, initial)) ++initial;
  const bool anySelected = initial < rows;
  if (!anySelected) initial = 0;
  const int focusRow = anySelected ? w.focusRow(kTargets) : 0;

  std::vector<TargetPtr> copies;
  std::vector<TargetEntry*> views;
  for (int r = 0; r < rows; ++r) {
    auto copy = std::make_unique<TargetEntry>();
    CopyTargetData(*entryOf(kTargets, r), *copy);
    copy->row = r;
    copy->Flags = r == focusRow ? (copy->Flags | 1) : (copy->Flags & ~1);
    views.push_back(copy.get());
    copies.push_back(std::move(copy));
  }
  TargetParametersDialog parameters(toolkit(), instance_, views, initial);
  if (parameters.runModal(this) == ui::kIdOk) {
    for (const TargetPtr& copy : copies)
      if (TargetEntry* entry = entryOf(kTargets, copy->row)) CopyTargetData(*copy, *entry);
  }
  bringToTop();
  for (TargetPtr& copy : copies) ReleaseTarget(std::move(copy));
}

void AssignTargetsDialog::strikeSequence() {
  const std::vector<TargetEntry*> selected = selectedTargets();
  if (selected.empty()) return;
  StrikeSequenceDialog sequence(toolkit(), instance_, *selected.front());
  if (sequence.runModal(this) == ui::kIdOk) {
    for (TargetEntry* entry : selected) {
      entry->strikeFrames = sequence.working().strikeFrames;
      entry->StrikeProbability = sequence.working().StrikeProbability;
    }
  }
  bringToTop();
}

void AssignTargetsDialog::randomize() {
  const std::vector<TargetEntry*> selected = selectedTargets();
  if (selected.empty()) return;
  RandomStrikeDialog random(toolkit(), instance_, *selected.front());
  if (random.runModal(this) == ui::kIdOk) random.randomizeTargets(selected);
  bringToTop();
}

void AssignTargetsDialog::onOk() {
  if (!updateData(true)) return;
  ClearTargets(instance_);
  // Each row's entry found by one lookup, so a scene of many items closes at once.
  std::unordered_map<const TargetEntry*, TargetPtr*> owners;
  for (TargetPtr& entry : rowEntries_) owners.emplace(entry.get(), &entry);
  for (int r = window().rowCount(kTargets) - 1; r >= 0; --r) {
    const auto owner = owners.find(entryOf(kTargets, r));
    if (owner != owners.end()) PushTarget(instance_, std::move(*owner->second));
  }
  for (TargetPtr& entry : rowEntries_) ReleaseTarget(std::move(entry));
  rowEntries_.clear();
  endDialog(ui::kIdOk);
  instance_.StrikeMode = strikeMode_;
  SetFixedText(instance_.Name, sourceName_);
}

void AssignTargetsDialog::onCancel() {
  for (TargetPtr& entry : rowEntries_) ReleaseTarget(std::move(entry));
  rowEntries_.clear();
  endDialog(ui::kIdCancel);
}

}  // namespace tq
