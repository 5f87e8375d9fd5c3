// The index must answer every take as the list's own prefix search would on the list as it
// stands, so both are run side by side on two copies of one list.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "headless/headless_toolkit.h"
#include "headless/headless_window.h"
#include "row_prefix_index.h"
#include "test_dialog.h"

namespace tq::ui {
namespace {

using test::kList;
using test::TestDialog;

std::vector<std::string> Texts(const HeadlessWindow& w) {
  std::vector<std::string> out;
  for (int r = 0; r < w.rowCount(kList); ++r) out.push_back(w.rowText(kList, r));
  return out;
}

// Takes each prefix in turn from both copies of rows (added in that order to a sorted list):
// from one by the list's own search, deleting each row found, from the other by the index,
// which then puts the rows left back.
void ExpectSameAsPrefixSearch(const std::vector<std::string>& rows,
                              const std::vector<std::string>& prefixes) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  HeadlessWindow walked(dialog);
  HeadlessWindow indexed(dialog);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    walked.addRow(kList, rows[i], i);
    indexed.addRow(kList, rows[i], i);
  }
  const std::vector<std::string> filled = Texts(indexed);
  RowPrefixIndex index(indexed, kList);
  for (const std::string& prefix : prefixes) {
    const int row = walked.findRowPrefix(kList, prefix);
    const std::optional<std::uintptr_t> taken = index.take(prefix);
    ASSERT_EQ(taken.has_value(), row >= 0) << "prefix '" << prefix << "'";
    if (row < 0) continue;
    EXPECT_EQ(*taken, walked.rowData(kList, row)) << "prefix '" << prefix << "'";
    walked.deleteRow(kList, row);
  }
  EXPECT_EQ(Texts(indexed), filled);  // the list is left alone until then
  index.putBack(indexed);
  EXPECT_EQ(Texts(indexed), Texts(walked));
  for (int r = 0; r < walked.rowCount(kList); ++r) {
    EXPECT_EQ(indexed.rowData(kList, r), walked.rowData(kList, r));
    EXPECT_FALSE(indexed.isRowSelected(kList, r));
  }
}

TEST(RowPrefixIndex, TakesTheFirstRowLeftThatBeginsWithThePrefix) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      {"own row first", {"Ball2", "ball", "Camera"}, {"Ball2", "ball", "camera"}},
      {"a twin's row, then the longer name", {"ball", "Ball", "Ball2"}, {"BALL", "ball", "ball"}},
      {"the empty prefix takes the top row", {"b", "", "a"}, {"", "", "", ""}},
      {"no match", {"Lamp"}, {"Lamps", "x", "lamp", "lamp"}},
      {"punctuation and digits", {"a b", "a_1", "a1", "ab"}, {"a", "a1", "a", "a "}},
      {"empty list", {}, {"", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsPrefixSearch(c.rows, c.prefixes);
  }
}

TEST(RowPrefixIndex, AgreesWithThePrefixSearchOnNamesThatClash) {
  // Few letters, so names tie, differ only in case and begin with one another.
  const std::string letters[] = {"a", "A", "b", "B", "1", "_", " "};
  std::mt19937 random(5);
  const auto name = [&](int longest) {
    std::string s;
    for (int n = int(random() % unsigned(longest + 1)); n > 0; --n) s += letters[random() % 7];
    return s;
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> rows;
    std::vector<std::string> prefixes;
    for (int i = int(random() % 60); i > 0; --i) rows.push_back(name(3));
    for (int i = int(random() % 80); i > 0; --i) prefixes.push_back(name(3));
    ExpectSameAsPrefixSearch(rows, prefixes);
  }
}

}  // namespace
}  // namespace tq::ui
