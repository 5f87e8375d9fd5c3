/*
 * Checks a queue of prepared answers to file requests, both through the plain function that stands
 * in front of the installed queue and through serve called directly. Each queueFile or queueCancel
 * supplies one answer, taken in order, and a request that reaches the queue is recorded whether or
 * not a file was chosen.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "headless/file_request_queue.h"

namespace tq::ui {
namespace {

struct Buffers {
  char name[80] = "*.tgt";
  char path[80] = ".";
  char full[80] = "";
};

TEST(FileRequestQueue, AnswersInOrderAndRecordsEachRequest) {
  FileRequestQueue q;
  q.queueFile("sets/a.tgt");
  q.queueCancel();
  q.queueFile("b.tgt");
  FileRequestQueue::Install(&q);
  LWFileRequestFunc* request = FileRequestQueue::Function();

  Buffers one;
  ASSERT_EQ(request("Load Target Settings", one.name, one.path, one.full, 80), 1);
  EXPECT_STREQ(one.full, "sets/a.tgt");
  EXPECT_STREQ(one.path, "sets");
  EXPECT_STREQ(one.name, "a.tgt");
  Buffers two;
  EXPECT_EQ(request("Save Target Settings", two.name, two.path, two.full, 80), 0);
  EXPECT_STREQ(two.path, ".");  // a cancelled request changes nothing
  Buffers three;
  ASSERT_EQ(request("Load Surface", three.name, three.path, three.full, 80), 1);
  // "b.tgt" has no folder part, so the directory keeps its earlier value.
  EXPECT_STREQ(three.path, ".");
  EXPECT_FALSE(q.missedAnswer());
  Buffers four;
  EXPECT_EQ(request("More", four.name, four.path, four.full, 80), 0);
  EXPECT_TRUE(q.missedAnswer());
  FileRequestQueue::Install(nullptr);
  // With no queue installed the same function still answers 0 and nothing is recorded: five
  // requests leave four records.
  EXPECT_EQ(request("Gone", four.name, four.path, four.full, 80), 0);

  ASSERT_EQ(q.records().size(), 4u);
  EXPECT_EQ(q.records()[0].title, "Load Target Settings");
  EXPECT_EQ(q.records()[0].filter, "*.tgt");
  EXPECT_EQ(q.records()[0].directory, ".");
  EXPECT_TRUE(q.records()[0].chosen);
  EXPECT_FALSE(q.records()[1].chosen);
}

TEST(FileRequestQueue, ANameThatDoesNotFitIsRefused) {
  FileRequestQueue q;
  // 80 characters need 81 bytes with the terminator, one more than the buffer has.
  q.queueFile(std::string(80, 'x'));
  Buffers b;
  EXPECT_EQ(q.serve("T", b.name, b.path, b.full, 80), 0);
  EXPECT_STREQ(b.full, "");
  // Unterminated buffers are read only up to their length.
  char name[4] = {'a', 'b', 'c', 'd'};
  char path[4] = {'e', 'f', 'g', 'h'};
  char full[4] = {};
  EXPECT_EQ(q.serve("T", name, path, full, 4), 0);
  EXPECT_EQ(q.records()[1].filter, "abcd");
}

}  // namespace
}  // namespace tq::ui
