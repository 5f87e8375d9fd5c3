/*
 * Checks the envelope text made from a set of struck frames, first by calling the formatter and
 * then by exporting from the strike sequence dialog to files. Expected texts are built as lists of
 * lines: Header gives the fixed start and With appends the keys, so a test names only values and
 * frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_test_host.h"
#include "dialogs/specify_range_template.h"
#include "dialogs/strike_envelope.h"
#include "dialogs/strike_frame_bits.h"
#include "dialogs/strike_sequence_dialog.h"
#include "dialogs/strike_sequence_template.h"

namespace tqdialogs {
namespace {

using tq::ui::HeadlessWindow;
using tq::ui::kIdCancel;
constexpr int kOk = tq::ui::kIdOk;

tq::StrikeFrameSet Frames(std::initializer_list<int> set) {
  tq::StrikeFrameSet frames{};
  for (int f : set) tq::SetStrikeBit(frames, f, true);
  return frames;
}

std::vector<std::string> Envelope(const tq::StrikeFrameSet& frames, std::uint32_t start,
                                  std::uint32_t end) {
  return Lines(tq::FormatStrikeEnvelope(frames, start, end));
}

// The last two lines are already a key, value 0 at frame 0, so keys counts that one as well as
// those With appends.
std::vector<std::string> Header(int keys) {
  return {"LWEN", "1", "1", std::to_string(keys), "0", "0 1 0 0 0"};
}

// A key takes two lines, its value and then its frame with four more fields, so {1, 3} becomes "1"
// and "3 1 0 0 0".
std::vector<std::string> With(std::vector<std::string> lines,
                              std::initializer_list<std::pair<int, long long>> keys) {
  for (const auto& [value, frame] : keys) {
    lines.push_back(std::to_string(value));
    lines.push_back(std::to_string(frame) + " 1 0 0 0");
  }
  return lines;
}

TEST(StrikeEnvelope, TheExamplesLineForLine) {
  // A run of struck frames has a key at its first and last frame and a clear key on either side.
  // Here 3 to 4 gives keys at 2, 3, 4 and 5, and 7 gives 6, 7 and 8; with the key at frame 0 that
  // makes 8.
  EXPECT_EQ(Envelope(Frames({3, 4, 7}), 1, 10),
            With(Header(8), {{0, 2}, {1, 3}, {1, 4}, {0, 5}, {0, 6}, {1, 7}, {0, 8}}));
  // Frames inside a run get no key. The clear frame before this run is 0, which the header's key
  // covers, and the closing key lies one past the end.
  EXPECT_EQ(Envelope(Frames({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 1, 10),
            With(Header(4), {{1, 1}, {1, 10}, {0, 11}}));
  EXPECT_EQ(Envelope(Frames({}), 1, 10), Header(1));
  EXPECT_EQ(Envelope(Frames({5}), 1, 10), With(Header(4), {{0, 4}, {1, 5}, {0, 6}}));
  // Start 0 behaves as start 1: frame 0 is never examined.
  EXPECT_EQ(Envelope(Frames({0, 5}), 0, 10), Envelope(Frames({5}), 1, 10));
  // The end must lie above the start: even a range of one frame gives no text at all, not a bare
  // header.
  EXPECT_TRUE(tq::FormatStrikeEnvelope(Frames({5}), 5, 5).empty());
  EXPECT_TRUE(tq::FormatStrikeEnvelope(Frames({5}), 9, 2).empty());
}

TEST(StrikeEnvelope, TheKeyCountAlwaysMatchesTheKeys) {
  const tq::StrikeFrameSet patterns[] = {Frames({1}), Frames({10}), Frames({1, 10}),
                                         Frames({2, 3, 9, 10}), Frames({1, 3, 5, 7, 9})};
  for (const auto& p : patterns) {
    const auto lines = Envelope(p, 1, 10);
    ASSERT_GE(lines.size(), 6u);
    // Four lines come before the first key and each key takes two. Frame 1 alone gives keys at 0,
    // 1 and 2, so 10 lines and (10 - 4) / 2 = 3.
    EXPECT_EQ(std::stoul(lines[3]), (lines.size() - 4) / 2);
  }
}

TEST(StrikeEnvelope, FramesBeyondTheSetCountAsNeverStruck) {
  tq::StrikeFrameSet all;
  all.fill(0xFF);
  // Frames to 2007 struck, then clear up to any end; the end needs no loop to reach.
  EXPECT_EQ(Envelope(all, 2000, 4294967295u),
            With(Header(5), {{0, 1999}, {1, 2000}, {1, 2007}, {0, 2008}}));
  EXPECT_EQ(Envelope(all, 3000, 4000), Header(1));
  EXPECT_EQ(Envelope(all, 2006, 2007),
            With(Header(5), {{0, 2005}, {1, 2006}, {1, 2007}, {0, 2008}}));
}

TEST(StrikeEnvelope, ExportFromTheStrikeSequenceDialog) {
  DialogTestHost host;
  auto target = tq::NewTargetEntry(host.addItem(LW_ITEM_OBJECT, "T"));
  // Cleared so that frame 5, set in the dialog below, is the only strike the files can show.
  target->strikeFrames.fill(0);
  auto instance = host.newInstance();
  host.files.queueFile("out/strike.env");
  host.files.queueFile("again.env");
  std::filesystem::create_directory("out");
  host.ui.queueDriver([&](HeadlessWindow& w) {
    w.clickRow(tq::strike_sequence::kFrameList, 4);  // frame 5
    w.press(tq::strike_sequence::kSetFrames);
    // Queued before the press, because the range window opens and runs its driver while the press
    // is still under way.
    host.ui.queueDriver([](HeadlessWindow& r) {
      EXPECT_EQ(r.dialogTemplate().resourceId, 112);
      EXPECT_EQ(r.text(tq::specify_range::kStartFrame), "1");
      EXPECT_EQ(r.text(tq::specify_range::kEndFrame), "10");
      r.press(kOk);
    });
    w.press(tq::strike_sequence::kExportEnvelope);
    host.ui.queueDriver([](HeadlessWindow& r) {
      // A refused start leaves the window open, so the same driver can correct the fields and
      // press OK again.
      r.typeText(tq::specify_range::kStartFrame, "-1");
      r.press(kOk);
      EXPECT_TRUE(r.isOpen());
      r.typeText(tq::specify_range::kStartFrame, "4");
      r.typeText(tq::specify_range::kEndFrame, "6");
      r.press(kOk);
    });
    w.press(tq::strike_sequence::kExportEnvelope);
    host.ui.queueDriver([](HeadlessWindow& r) { r.press(kIdCancel); });
    w.press(tq::strike_sequence::kExportEnvelope);  // cancelled: no file request
    EXPECT_EQ(w.raisedCount(), 3);
    w.press(kIdCancel);
  });
  tq::StrikeSequenceDialog dialog(host.ui, *instance, *target);
  dialog.runModal();
  // Both files match, although the ranges were 1 to 10 and 4 to 6, because the keys around frame 5
  // fit inside either.
  EXPECT_EQ(Lines(ReadText("out/strike.env")), With(Header(4), {{0, 4}, {1, 5}, {0, 6}}));
  EXPECT_EQ(Lines(ReadText("again.env")), With(Header(4), {{0, 4}, {1, 5}, {0, 6}}));
  const auto& r = host.files.records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].title, "Save Strike List as Envelope");
  EXPECT_EQ(r[0].filter, "*.env");
  EXPECT_EQ(r[0].directory, ".");
  // The second request starts in the folder of the file chosen first.
  EXPECT_EQ(r[1].directory, "out");
  EXPECT_EQ(host.ui.messages().size(), 1u);              // the refused range field
  EXPECT_FALSE(tq::StrikeBit(target->strikeFrames, 5));  // the dialog was cancelled
}

}  // namespace
}  // namespace tqdialogs
