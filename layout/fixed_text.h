// Fixed-size text fields of the host-facing records (Name, Surface): at most N - 1 bytes
// and a terminating zero. Text that does not fit is cut to fit; the rest of the field is
// zero-filled so copies of the record never carry stale bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tq {

template <std::size_t N>
void SetFixedText(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n > 0) std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// The text up to the first zero byte, or the whole field when it has none.
template <std::size_t N>
std::string_view FixedText(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string_view(field, n);
}

}  // namespace tq
