// SeedGenerator: the generator behind the "Random Shape Seed" and "Random Branch Seed"
// options. It is the classic C runtime rand(), implemented here so that every platform
// draws the same seeds: state = state * 214013 + 2531011 (mod 2^32), value = bits 16-30 of
// the new state (0 ... 32767). It starts at state 1, so a fresh module first draws 41.
#pragma once

#include <cstdint>

namespace tq {

class SeedGenerator {
 public:
  std::int32_t next() {
    state_ = state_ * 214013u + 2531011u;
    return std::int32_t((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_ = 1;
};

}  // namespace tq
