#include "progress_line.h"

#include <string>

namespace tqhost {

ProgressLine::ProgressLine(std::FILE* to, bool live, std::chrono::milliseconds interval)
    : to_(to),
      live_(live),
      // A live line is redrawn often enough to look alive, not on every fast frame.
      interval_(live ? std::chrono::milliseconds(100) : interval),
      last_(std::chrono::steady_clock::now()) {}

void ProgressLine::frameDone(std::int32_t frame, std::size_t done, std::size_t total) {
  if (!to_) return;
  const bool end = done == total;
  const auto now = std::chrono::steady_clock::now();
  if (!end && now - last_ < interval_) return;
  last_ = now;
  std::string line = "thunderquill render: frame " + std::to_string(frame) + ", " +
                     std::to_string(done) + " of " + std::to_string(total) + " frames done";
  if (live_) {
    // Blanks over what a longer line before left on the screen.
    const std::size_t length = line.size();
    if (line.size() < width_) line.append(width_ - line.size(), ' ');
    width_ = length;
    line = "\r" + line;
  }
  if (!live_ || end) line += '\n';
  std::fputs(line.c_str(), to_);
  std::fflush(to_);
}

}  // namespace tqhost
