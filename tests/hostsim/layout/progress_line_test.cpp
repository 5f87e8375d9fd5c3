// A render's progress: one live line on a terminal, sparse lines in a log.
#include "progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace tqhost {
namespace {

// What the line writes over a range of total frames, with a pause longer than the interval
// after pauseAfter frames (0: none).
std::string Written(bool live, std::chrono::milliseconds interval, int total, int pauseAfter) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  ProgressLine line(f, live, interval);
  for (int n = 1; n <= total; ++n) {
    if (pauseAfter > 0 && n == pauseAfter + 1)
      std::this_thread::sleep_for(interval + std::chrono::milliseconds(150));
    line.frameDone(n - 1, std::size_t(n), std::size_t(total));
  }
  std::string text(4096, '\0');
  std::rewind(f);
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  return text;
}

TEST(ProgressLine, ALogGetsALineAtMostEachIntervalAndTheLast) {
  using std::chrono::milliseconds;
  EXPECT_EQ(Written(false, milliseconds(60000), 200, 0),
            "thunderquill render: frame 199, 200 of 200 frames done\n");
  EXPECT_EQ(Written(false, milliseconds(200), 200, 50),
            "thunderquill render: frame 50, 51 of 200 frames done\n"
            "thunderquill render: frame 199, 200 of 200 frames done\n");
}

TEST(ProgressLine, ATerminalGetsOneLineRewrittenInPlace) {
  const std::string text = Written(true, std::chrono::milliseconds(0), 200, 50);
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;  // one line, ended after the last frame
  EXPECT_EQ(text.rfind("\rthunderquill render: frame 199, 200 of 200 frames done\n"),
            text.size() - 56)
      << text;
  EXPECT_GE(std::count(text.begin(), text.end(), '\r'), 2) << "redrawn, not only at the end";
}

TEST(ProgressLine, NoStreamWritesNothing) {
  ProgressLine line(nullptr, true, std::chrono::milliseconds(0));
  line.frameDone(0, 1, 1);
}

}  // namespace
}  // namespace tqhost
