/*
 * Exercises a list of points stored in pages of 256 that are allocated on first write, so the
 * count and the storage can differ: points may be counted without a page, or stay in page 0 after
 * clear(). The tests take growth, copying, moving and the limit of 65535 points in turn, mostly on
 * lists from Filled(), whose point i equals Numbered(i). The last one records calls to show which
 * operations pass through the virtual append().
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "point_list.h"

namespace tq {
namespace {

void ExpectPoint(const Vector3& actual, const Vector3& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

// The three components differ for every i but 0, so a swapped axis or a shifted index shows up.
// Numbered(0) equals the zero point, since -0.0 compares equal to 0.0, and can't be told from a
// point without storage.
Vector3 Numbered(int i) {
  return {double(i), double(i) * 2.0, -double(i)};
}

PointList Filled(int n) {
  PointList list;
  for (int i = 0; i < n; ++i) list.append(Numbered(i));
  return list;
}

TEST(PointList, StartsEmptyWithoutPages) {
  PointList list;
  EXPECT_EQ(list.count(), 0);
  for (int page = 0; page < PointList::kPageCount; ++page) EXPECT_FALSE(list.hasPage(page));
}

TEST(PointList, AtGrowsTheCountAndAllocatesOnlyItsPage) {
  PointList list;
  list.at(5) = {1, 2, 3};
  EXPECT_EQ(list.count(), 6);
  EXPECT_TRUE(list.hasPage(0));
  EXPECT_FALSE(list.hasPage(1));
  ExpectPoint(list.get(5), {1, 2, 3});
  list.at(2) = {4, 5, 6};  // below count: the count stays
  EXPECT_EQ(list.count(), 6);
  // Index 300 lies in page 1, as 300 / 256 = 1, and the count becomes the index plus one.
  list.at(300) = {7, 8, 9};
  EXPECT_EQ(list.count(), 301);
  EXPECT_TRUE(list.hasPage(1));
  EXPECT_FALSE(list.hasPage(2));
}

TEST(PointList, AppendAtAPageBoundaryAllocatesTheNextPage) {
  // Indices 0 to 255 fill page 0 exactly, so the next append is the first to need page 1.
  PointList list = Filled(256);
  EXPECT_FALSE(list.hasPage(1));
  EXPECT_EQ(list.append({9, 9, 9}), 257);
  EXPECT_TRUE(list.hasPage(1));
  ExpectPoint(list.get(256), {9, 9, 9});
  ExpectPoint(list.get(255), Numbered(255));
}

TEST(PointList, AppendOriginAddsAZeroPoint) {
  PointList list = Filled(2);
  EXPECT_EQ(list.appendOrigin(), 3);
  ExpectPoint(list.get(2), {0, 0, 0});
}

TEST(PointList, AppendAllCopiesInIndexOrder) {
  PointList list = Filled(1);
  const PointList other = Filled(300);
  list.appendAll(other);
  ASSERT_EQ(list.count(), 301);
  ExpectPoint(list.get(0), Numbered(0));
  for (int i = 0; i < 300; ++i) ExpectPoint(list.get(i + 1), Numbered(i));
}

TEST(PointList, ClearKeepsPageZeroAndItsPoints) {
  // 600 points reach into page 2, which starts at index 512.
  PointList list = Filled(600);
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(list.hasPage(0));
  EXPECT_FALSE(list.hasPage(1));
  EXPECT_FALSE(list.hasPage(2));
  // The old point 3 is still in page 0; at() brings it back into the count.
  ExpectPoint(list.at(3), Numbered(3));
  EXPECT_EQ(list.count(), 4);
}

TEST(PointList, AppendAfterClearOverwritesPointZeroFirst) {
  PointList list = Filled(10);
  list.clear();
  EXPECT_EQ(list.append({-1, -1, -1}), 1);
  ExpectPoint(list.get(0), {-1, -1, -1});
  // The append replaced point 0 alone; at(1) counts the old point 1 again with its former value.
  // Code that grows a cleared list through at() must therefore write the point before relying on
  // it.
  ExpectPoint(list.at(1), Numbered(1));
}

TEST(PointList, AssignCopiesWholePagesAndTheCount) {
  const PointList source = Filled(300);
  PointList target;
  // The target begins longer than the source, so assign() has to drop a page and lower the count
  // from 701 to 300.
  target.at(700) = {5, 5, 5};  // page 2, which the source does not have
  target.assign(source);
  EXPECT_EQ(target.count(), 300);
  EXPECT_TRUE(target.hasPage(0));
  EXPECT_TRUE(target.hasPage(1));
  EXPECT_FALSE(target.hasPage(2));
  for (int i = 0; i < 300; ++i) ExpectPoint(target.get(i), Numbered(i));
}

TEST(PointList, AssignKeepsOurPageZeroWhenTheSourceHasNone) {
  PointList source;
  source.at(300) = {1, 1, 1};  // page 1 only
  PointList target = Filled(5);
  target.assign(source);
  EXPECT_EQ(target.count(), 301);
  ExpectPoint(target.get(300), {1, 1, 1});
  // The source reads as zero at index 4, yet the target keeps its own point there. After assign()
  // the two lists can thus differ in page 0, unlike after appendAll() into an empty list.
  ExpectPoint(target.get(4), Numbered(4));
}

TEST(PointList, CopiesAreIndependentAndMovesLeaveAnEmptyList) {
  PointList a = Filled(3);
  PointList b = a;
  b.at(0) = {7, 7, 7};
  ExpectPoint(a.get(0), Numbered(0));
  a = b;
  ExpectPoint(a.get(0), {7, 7, 7});
  a = a;  // self assignment keeps everything
  EXPECT_EQ(a.count(), 3);
  ExpectPoint(a.get(2), Numbered(2));

  PointList moved = std::move(a);
  EXPECT_EQ(moved.count(), 3);
  EXPECT_EQ(a.count(), 0);  // the moved-from state is defined: empty
  EXPECT_FALSE(a.hasPage(0));
  ExpectPoint(a.get(0), {0, 0, 0});
  a.append({1, 2, 3});
  EXPECT_EQ(a.count(), 1);
}

TEST(PointList, ReadsOfPointsWithoutStorageGiveZero) {
  PointList list;
  list.at(300) = {1, 1, 1};  // points 0...299 counted, page 0 never touched
  EXPECT_FALSE(list.hasPage(0));
  ExpectPoint(list.get(0), {0, 0, 0});
  ExpectPoint(list.get(299), {0, 0, 0});
  ExpectPoint(list.get(301), {0, 0, 0});  // past the count
  ExpectPoint(list.get(-1), {0, 0, 0});
  // Copying such a list reads every point without touching missing pages.
  PointList copy;
  copy.appendAll(list);
  // Points without a page are appended as zeros, so none of the 301 is skipped and later indices
  // don't shift.
  EXPECT_EQ(copy.count(), 301);
}

TEST(PointList, CapacityIsHeldAtIndex65534) {
  PointList list;
  // Index 65534 is in page 255 at offset 254; the page's last slot, index 65535, stays outside the
  // capacity.
  list.at(PointList::kCapacity - 1) = {1, 2, 3};
  EXPECT_EQ(list.count(), 65535);
  EXPECT_TRUE(list.hasPage(255));
  // Beyond the capacity there is no storage: a scratch slot, the count unchanged.
  for (int i : {65535, 65536, 100000, -1}) {
    list.at(i) = {9, 9, 9};
    EXPECT_EQ(list.count(), 65535) << i;
  }
  // The scratch writes above must not have reached the last real point.
  ExpectPoint(list.get(65534), {1, 2, 3});
  // A full list drops the point and returns the unchanged count, so the result alone doesn't tell
  // a caller that the point was added.
  EXPECT_EQ(list.append({4, 4, 4}), 65535);
  EXPECT_EQ(list.appendOrigin(), 65535);
  ExpectPoint(list.get(65534), {1, 2, 3});
  EXPECT_FALSE(list.hasPage(256));
  EXPECT_FALSE(list.hasPage(-1));
}

TEST(PointList, AppendAllStopsAtTheCapacity) {
  PointList list = Filled(65000);
  list.appendAll(Filled(1000));
  EXPECT_EQ(list.count(), 65535);
  // 65000 + 1000 passes the limit: 535 points fit, and the last index, 65534, takes the other
  // list's point 534.
  ExpectPoint(list.get(65534), Numbered(534));
}

// Callers add and clear through the overridable operations.
class RecordingList : public PointList {
 public:
  std::vector<std::string> calls;
  void appendAll(const PointList& other) override {
    calls.push_back("appendAll");
    // The qualified call runs the base body, but the append() calls inside it are still virtual
    // and come back to this class to be recorded.
    PointList::appendAll(other);
  }
  int appendOrigin() override {
    calls.push_back("appendOrigin");
    return PointList::appendOrigin();
  }
  int append(const Vector3& p) override {
    calls.push_back("append");
    return PointList::append(p);
  }
  void clear() override {
    calls.push_back("clear");
    PointList::clear();
  }
};

TEST(PointList, AppendOriginAndAppendAllGoThroughAppend) {
  RecordingList list;
  PointList& base = list;
  base.appendOrigin();
  base.appendAll(Filled(2));
  base.clear();
  // Each entry is logged before the base body runs, so an outer call precedes the appends it
  // makes: one for the origin, two for the two-point list, none for clear().
  const std::vector<std::string> expected = {"appendOrigin", "append", "appendAll",
                                             "append",       "append", "clear"};
  EXPECT_EQ(list.calls, expected);
}

}  // namespace
}  // namespace tq
