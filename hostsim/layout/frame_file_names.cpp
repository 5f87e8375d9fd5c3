/*
 * Chooses the digit count for a run, builds file names with it and takes such names apart again.
 * Parsing accepts wider numbers too, so it needs no knowledge of the run's digit count.
 */
#include "frame_file_names.h"

#include <algorithm>
#include <cstdio>

namespace tqhost {

namespace {

int Width(std::int64_t frame) {
  return int(std::to_string(frame).size());
}

}  // namespace

int FrameDigits(const Scene& scene, const FrameRange& range) {
  const std::size_t count = range.count();
  // The frame reached after count - 1 steps, which may lie before range.last: four frames from 0
  // by 3 end at 9.
  const std::int64_t last =
      count ? std::int64_t(range.first) + std::int64_t(count - 1) * range.step : range.first;
  return std::max(
      {4, Width(scene.firstFrame), Width(scene.lastFrame), Width(range.first), Width(last)});
}

std::string FrameFileName(const std::string& stem, std::int32_t frame, int digits,
                          const char* extension) {
  char text[32];
  // The width includes the minus sign: -5 in four digits is "-005".
  std::snprintf(text, sizeof text, "%0*d", digits, int(frame));
  return stem + "." + text + extension;
}

bool ParseFrameFileName(std::string_view name, std::string_view stem, std::string_view extension,
                        std::int32_t& frame) {
  // The length test comes first, which keeps name[stem.size()] within the name.
  if (name.size() < stem.size() + 1 + 4 + extension.size() || !name.starts_with(stem) ||
      name[stem.size()] != '.' || !name.ends_with(extension))
    return false;
  std::string_view number =
      name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);
  // Nine digits at most, so the value fits 32 bits.
  if (number.empty() || number.size() > 9) return false;
  std::int64_t value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  frame = std::int32_t(negative ? -value : value);
  return true;
}

}  // namespace tqhost
