// AssignTargetsDialog: the way into one bolt's settings. It lists the scene's items and
// the bolt's targets, moves items between the two lists, takes the strike mode and the
// object file name, and opens the dialogs for target parameters, strike frames and random
// strikes. Every row owns a TargetEntry that travels with it between the lists, so a
// target removed and added back keeps its parameters. The instance changes only twice:
// when the dialog opens (targets whose items left the scene are removed, for good) and on
// OK (targets, strike mode and name taken from the dialog). Targets holds at most kMaxTargets
// rows, as many as a scene block loads back: a move that would pass it moves what fits and
// says how many items were left out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bolt_instance.h"
#include "dialog.h"

namespace tq {

class AssignTargetsDialog final : public ui::Dialog {
 public:
  AssignTargetsDialog(ui::Toolkit& toolkit, BoltInstance& instance);
  ~AssignTargetsDialog() override = default;

 protected:
  void onInit() override;
  void onCommand(int id, ui::Notification notification) override;
  void onOk() override;
  void onCancel() override;
  void exchangeData(ui::DataExchange& dx) override;

 private:
  TargetEntry* entryOf(int list, int row) const;
  using NamedEntry = std::pair<std::string, TargetEntry*>;
  // Opening: a row for every scene item, then each target's row moved to Targets.
  void fillItemsInScene();
  void fillTargets();
  // Adds the rows to list as calling addRow for each, in the order given, would.
  void addRowsInOrder(int list, std::vector<NamedEntry>& rows);
  // Adds a row for entry to list at its sorted place, its text the entry's item name.
  int addRow(int list, TargetEntry* entry);
  // How many of rows fit into list to: Targets takes rows up to kMaxTargets.
  int roomFor(int to, int rows) const;
  // Says that only added of added + left rows fit into Targets.
  void warnTargetLimit(int added, int left);
  void moveRow(int from, int row, int to, bool select);
  void moveSelected(int from, int to);
  void moveAll(int from, int to);
  void moveFocusRow(int from, int to);
  void updateButtons();
  std::vector<TargetEntry*> selectedTargets() const;
  void setParameters();
  void strikeSequence();
  void randomize();

  BoltInstance& instance_;
  std::int32_t strikeMode_ = -1;
  std::string sourceName_;
  std::vector<TargetPtr> rowEntries_;  // the entries of both lists' rows
};

// The dialog's title: "Thunderquill <version> <caption>".
std::string AssignTargetsTitle();

}  // namespace tq
