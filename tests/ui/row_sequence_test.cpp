// The headless lists' row tree against a plain vector doing the same edits: every position,
// every row and every sorted insertion point must agree after each step.
#include "headless/row_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tq::ui {
namespace {

std::vector<int> Rows(const RowSequence<int>& s) {
  std::vector<int> out;
  s.forEach([&out](int v) { out.push_back(v); });
  return out;
}

TEST(RowSequence, AgreesWithAVectorThroughInsertionsRemovalsAndLookups) {
  // Fronts, backs and middles, with runs of growth and of shrinking to empty and back.
  for (const unsigned seed : {1u, 7u, 12345u}) {
    std::mt19937 random(seed);
    RowSequence<int> rows;
    std::vector<int> model;
    for (int step = 0; step < 4000; ++step) {
      const bool growing = (step / 500) % 2 == 0;
      const bool grow = model.empty() || (growing ? random() % 4 != 0 : random() % 4 == 0);
      if (grow) {
        const std::size_t at = random() % (model.size() + 1);
        rows.insert(at, step);
        model.insert(model.begin() + std::ptrdiff_t(at), step);
      } else {
        const std::size_t at = random() % model.size();
        rows.erase(at);
        model.erase(model.begin() + std::ptrdiff_t(at));
      }
      ASSERT_EQ(rows.size(), model.size()) << "seed " << seed << " step " << step;
      if (!model.empty()) {
        const std::size_t probe = random() % model.size();
        ASSERT_EQ(rows[probe], model[probe]) << "seed " << seed << " step " << step;
      }
    }
    EXPECT_EQ(Rows(rows), model);
    rows.clear();
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(Rows(rows).empty());
  }
}

TEST(RowSequence, SortedInsertionPlacesEachRowAfterItsEquals) {
  std::mt19937 random(3);
  RowSequence<int> rows;
  std::vector<int> model;
  for (int i = 0; i < 2000; ++i) {
    const int v = int(random() % 300);  // many equal values
    const std::size_t at = rows.countBefore([v](int row) { return row <= v; });
    ASSERT_EQ(at, std::size_t(std::upper_bound(model.begin(), model.end(), v) - model.begin()));
    rows.insert(at, v);
    model.insert(model.begin() + std::ptrdiff_t(at), v);
  }
  EXPECT_EQ(Rows(rows), model);
}

TEST(RowSequence, VisitStopsWhereAskedAndRowsCanBeChangedInPlace) {
  RowSequence<int> rows;
  for (int i = 0; i < 10; ++i) rows.insert(rows.size(), i);
  EXPECT_EQ(rows.visit([](int v) { return v != 6; }), 6u);
  EXPECT_EQ(rows.visit([](int) { return true; }), 10u);
  rows.forEach([](int& v) { v *= 2; });
  rows[3] = 100;
  EXPECT_EQ(Rows(rows), (std::vector<int>{0, 2, 4, 100, 8, 10, 12, 14, 16, 18}));
}

}  // namespace
}  // namespace tq::ui
