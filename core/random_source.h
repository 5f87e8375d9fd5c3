// RandomSource: the 32-bit linear congruential generator behind every random choice of
// the generator and the Layout dialogs. state = state * 1103515245 + 12345 (mod 2^32);
// outputs are the low 15 bits of the new state. A positive seed passed to nextInt or
// nextUnit resets the state before the advance; zero or negative seeds leave it alone.
#pragma once

#include <cstdint>

namespace tq {

class RandomSource {
 public:
  explicit RandomSource(std::int32_t seed = 0) : state_(seed > 0 ? std::uint32_t(seed) : 1u) {}

  // 0 ... 32767.
  int nextInt(std::int32_t seed) { return int(advance(seed) & 0x7FFFu); }
  // 0.0 ... 1.0, both ends included (32767 maps to exactly 1.0).
  double nextUnit(std::int32_t seed) { return double(advance(seed) & 0x7FFFu) * (1.0 / 32767.0); }

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t advance(std::int32_t seed) {
    if (seed > 0) state_ = std::uint32_t(seed);
    state_ = state_ * 1103515245u + 12345u;
    return state_;
  }

  std::uint32_t state_;
};

}  // namespace tq
