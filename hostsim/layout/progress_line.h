// ProgressLine: a long render's progress, "thunderquill render: frame F, D of T frames done".
// On a terminal it is one live line, rewritten in place as frames finish and ended by a line
// break after the last; elsewhere (a file, a pipe, a log) a line at most once per interval,
// the first one interval after the start, and always the last, so a log keeps a few lines,
// not one per frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tqhost {

class ProgressLine {
 public:
  // to may be null: nothing is written.
  ProgressLine(std::FILE* to, bool live, std::chrono::milliseconds interval);

  void frameDone(std::int32_t frame, std::size_t done, std::size_t total);

 private:
  std::FILE* to_;
  bool live_;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_;  // the last line, or the start
  std::size_t width_ = 0;                       // of the live line now shown
};

}  // namespace tqhost
