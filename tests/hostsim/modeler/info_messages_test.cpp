/*
 * Sends two messages through an InfoMessages, one while the service is held and one after its
 * release, then compares the text printed to a temporary file and the records kept. A surplus
 * release at the end shows that unmatched releases are counted apart from the total.
 */
#include "info_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tqhost {
namespace {

std::string Printed(std::FILE* f) {
  // The writes left the stream at its end, and C requires repositioning before a stream that was
  // written is read.
  std::rewind(f);
  std::string s;
  char buf[256];
  while (std::fgets(buf, sizeof buf, f)) s += buf;
  return s;
}

TEST(InfoMessages, PrintsBothLinesAndRecordsWhetherTheServiceWasHeld) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  InfoMessages m;
  m.setOutput(out);
  m.acquire();
  m.show(MessageKind::Error, "Object exceeds LightWave's point limit!",
         "Simplify parameters and try again.");
  m.release();
  m.show(MessageKind::Error, "This operation requires 2 or more points.", nullptr);
  m.release();  // one too many
  // The null second line prints nothing, so two messages give three lines.
  EXPECT_EQ(Printed(out),
            "Thunderquill: Object exceeds LightWave's point limit!\n"
            "Thunderquill: Simplify parameters and try again.\n"
            "Thunderquill: This operation requires 2 or more points.\n");
  std::fclose(out);

  ASSERT_EQ(m.messages().size(), 2u);
  EXPECT_TRUE(m.messages()[0].whileAcquired);
  EXPECT_TRUE(m.messages()[0].secondLineGiven);
  EXPECT_FALSE(m.messages()[1].whileAcquired);
  EXPECT_FALSE(m.messages()[1].secondLineGiven);
  EXPECT_EQ(m.acquires(), 1);
  EXPECT_EQ(m.releases(), 2);
  EXPECT_EQ(m.unmatchedReleases(), 1);
}

}  // namespace
}  // namespace tqhost
