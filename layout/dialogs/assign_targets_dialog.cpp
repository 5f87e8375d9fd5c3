/*
 * Holds the entries behind both lists in rowEntries_, while each row stores only a raw pointer to
 * its entry, so moving a row leaves the entry where it is. onInit fills Items in Scene first, then
 * takes rows out of it for the targets. Commands lead to row moves or to child dialogs that work
 * on the Targets rows, and whatever changes rows or selection must be followed by updateButtons.
 * OK hands the entries behind the Targets rows to the instance.
 */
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
#include "row_order.h"
#include "row_prefix_index.h"
#include "scene_items.h"

namespace tq {

using namespace assign_targets;

namespace {

// Signed, so that roomFor gets a negative difference to clamp, not a wrapped one, if the list is
// over the limit.
constexpr int kTargetLimit = int(kMaxTargets);

// "Only 65535 targets can be assigned: 65535 items were added, 34465 were not."
std::string TargetLimitWarning(int added, int left) {
  return "Only " + std::to_string(kTargetLimit) +
         " targets can be assigned: " + std::to_string(added) +
         (added == 1 ? " item was" : " items were") + " added, " + std::to_string(left) +
         (left == 1 ? " was" : " were") + " not.";
}

}  // namespace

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

// Turns the row's data back into the pointer stored when the row was added. rowEntries_ keeps the
// ownership, so the result must not be used once onOk or onCancel has emptied it.
TargetEntry* AssignTargetsDialog::entryOf(int list, int row) const {
  return reinterpret_cast<TargetEntry*>(window().rowData(list, row));
}

int AssignTargetsDialog::addRow(int list, TargetEntry* entry) {
  return window().addRow(list, ItemName(instance_, entry->item),
                         reinterpret_cast<std::uintptr_t>(entry));
}

// Validation comes before any row is built, and the members are loaded before updateData(false)
// shows them. fillTargets needs the rows that fillItemsInScene made, and the buttons come last
// because they depend on the row counts.
void AssignTargetsDialog::onInit() {
  ValidateTargets(instance_, true);
  strikeMode_ = instance_.StrikeMode;
  sourceName_ = std::string(FixedText(instance_.Name));
  updateData(false);
  window().setTitle(AssignTargetsTitle());
  fillItemsInScene();
  fillTargets();
  updateButtons();
}

void AssignTargetsDialog::addRowsInOrder(int list, std::vector<NamedEntry>& rows) {
  // Sorted first, equal names keeping their order, each row goes in at the end: the list
  // comes out as adding the rows one by one makes it, without a search and an insert in
  // the middle of a long list for each.
  std::stable_sort(rows.begin(), rows.end(), [](const NamedEntry& a, const NamedEntry& b) {
    // This must be the order the sorted list itself keeps, or rows added at the end would not
    // stand where addRow puts them.
    return ui::CompareRowText(a.first, b.first) < 0;
  });
  for (const auto& [name, entry] : rows)
    window().addRow(list, name, reinterpret_cast<std::uintptr_t>(entry));
}

void AssignTargetsDialog::fillItemsInScene() {
  window().clearRows(kItemsInScene);
  if (!CanEnumerateItems(instance_)) return;
  // Every row gets the values of a new entry, with "default.tgt" read once for them all
  // rather than once for each item of a scene that may hold a hundred thousand.
  const TargetPtr fresh = NewTargetEntry(LW_NULL_ITEM);
  std::vector<NamedEntry> rows;
  ForEachSceneItem(*instance_.itemInfo, [&](LWItemID item) {
    // Growing rowEntries_ moves the owning pointers, not the entries, so the raw pointers gathered
    // in rows stay valid.
    rowEntries_.push_back(std::make_unique<TargetEntry>(*fresh));
    rowEntries_.back()->item = item;
    rows.emplace_back(ItemName(instance_, item), rowEntries_.back().get());
    return true;
  });
  addRowsInOrder(kItemsInScene, rows);
}

void AssignTargetsDialog::fillTargets() {
  if (instance_.targets.empty()) return;
  // Each target takes the first row whose text begins with its name: its own row, unless
  // another item has the same name. The index finds each without a walk down the list, and
  // Items in Scene is written anew once instead of losing a row per target.
  ui::RowPrefixIndex itemRows(window(), kItemsInScene);
  std::vector<NamedEntry> rows;
  rows.reserve(instance_.targets.size());
  for (const TargetPtr& target : instance_.targets) {
    std::string name = ItemName(instance_, target->item);
    TargetEntry* entry = nullptr;
    if (const auto row = itemRows.take(name)) {
      entry = reinterpret_cast<TargetEntry*>(*row);
    } else {
      // No row carries the name (the host could not list the item): the target still shows,
      // so OK does not lose it.
      rowEntries_.push_back(std::make_unique<TargetEntry>());
      entry = rowEntries_.back().get();
    }
    // The row gets a copy, so edits made here stay out of the instance's targets until OK.
    CopyTargetData(*target, *entry);
    rows.emplace_back(std::move(name), entry);
  }
  itemRows.putBack(window());
  addRowsInOrder(kTargets, rows);
}

// Set Parameters needs only a row, as setParameters falls back to row 0 without a selection.
// Strike Sequence, Randomize and Remove act on selected rows, so they need one.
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

// Deleting the row does not end the entry, which rowEntries_ owns. from and to must be different
// lists, or the insertion could shift row before it is deleted.
void AssignTargetsDialog::moveRow(int from, int row, int to, bool select) {
  TargetEntry* entry = entryOf(from, row);
  const int added = addRow(to, entry);
  if (select) window().setRowSelected(to, added, true);
  window().deleteRow(from, row);
}

// With 65530 rows in Targets and 10 to move, clamp(5, 0, 10) lets 5 through; a full list gives 0.
// rows must not be negative, since clamp needs ordered bounds.
int AssignTargetsDialog::roomFor(int to, int rows) const {
  if (to != kTargets) return rows;
  return std::clamp(kTargetLimit - window().rowCount(kTargets), 0, rows);
}

void AssignTargetsDialog::warnTargetLimit(int added, int left) {
  messageBox(TargetLimitWarning(added, left), dialogTemplate().caption, ui::MessageButtons::Ok);
}

void AssignTargetsDialog::moveSelected(int from, int to) {
  std::vector<int> rows;
  for (int r = 0; r < window().rowCount(from); ++r)
    if (window().isRowSelected(from, r)) rows.push_back(r);
  const int selected = int(rows.size());
  // The row numbers were gathered from the top, so cutting the vector leaves the lowest selected
  // rows behind, still selected.
  rows.resize(std::size_t(roomFor(to, selected)));
  for (int r : rows) {
    const int added = addRow(to, entryOf(from, r));
    window().setRowSelected(to, added, true);
  }
  // Deleting from the bottom keeps the remaining numbers right: with rows 2 and 5, deleting 2
  // first would turn row 5 into row 4.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) window().deleteRow(from, *r);
  updateButtons();
  const int moved = int(rows.size());
  if (moved < selected) warnTargetLimit(moved, selected - moved);
}

void AssignTargetsDialog::moveAll(int from, int to) {
  // Past the limit the rows from the top are the ones moved, in the same order.
  const int rows = window().rowCount(from);
  const int moved = roomFor(to, rows);
  // Going upwards, each delete leaves the rows still to be moved at their old numbers.
  for (int r = moved - 1; r >= 0; --r) moveRow(from, r, to, false);
  updateButtons();
  if (moved < rows) warnTargetLimit(moved, rows - moved);
}

void AssignTargetsDialog::moveFocusRow(int from, int to) {
  const int row = window().focusRow(from);
  if (row < 0) return;
  if (roomFor(to, 1) == 0) return warnTargetLimit(0, 1);
  moveRow(from, row, to, false);
  updateButtons();
}

// The pointers come in row order, so front() is the topmost selected target, the one the child
// dialogs are opened with.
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
  // The focused row need not be the first selected one, so it is kept apart from initial; without
  // a selection both are row 0.
  const int focusRow = anySelected ? w.focusRow(kTargets) : 0;

  // The dialog edits copies, so Cancel leaves the rows' entries as they were. views points at the
  // objects copies owns, so copies must outlive the dialog's run.
  std::vector<TargetPtr> copies;
  std::vector<TargetEntry*> views;
  for (int r = 0; r < rows; ++r) {
    auto copy = std::make_unique<TargetEntry>();
    CopyTargetData(*entryOf(kTargets, r), *copy);
    copy->row = r;
    // Bit 0 is set on the focus row's copy and cleared on the others, and the other bits are kept:
    // 6 becomes 7 there, 7 becomes 6 elsewhere.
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
  // The drawing runs after the dialog has closed, from the values its members still hold.
  if (random.runModal(this) == ui::kIdOk) random.randomizeTargets(selected);
  bringToTop();
}

void AssignTargetsDialog::onOk() {
  // A failed read returns before ClearTargets, so the dialog stays open and the instance keeps its
  // targets.
  if (!updateData(true)) return;
  ClearTargets(instance_);
  // Each row's entry found by one lookup, so a scene of many items closes at once.
  std::unordered_map<const TargetEntry*, TargetPtr*> owners;
  // The map holds addresses of rowEntries_ elements, so the vector must not grow or shrink until
  // the rows are pushed.
  for (TargetPtr& entry : rowEntries_) owners.emplace(entry.get(), &entry);
  for (int r = window().rowCount(kTargets) - 1; r >= 0; --r) {
    const auto owner = owners.find(entryOf(kTargets, r));
    // Moving the entry out empties its place in rowEntries_, so the release loop below does not
    // release a target the instance has taken.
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
