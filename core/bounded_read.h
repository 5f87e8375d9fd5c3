// ReadBounded: the one read loop of every whole-file read with a size bound (the core's
// ReadWholeFile, the host's ReadFileWithStatus on each platform). It reads a file whose status
// gave its size in bytes, asking for one byte more, so that a file as long as its status said
// ends in the first read and one that grew since is told; it never holds more than one byte
// past maxBytes. readSome(into, room) reads at most room bytes and returns how many (0 at the
// end) or -1 on failure, with the system's reason left for the caller to take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tq {

enum class BoundedRead { Whole, TooLarge, Failed };

inline std::string TooLargeText(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

// data gets the bytes read (all of them when the result is Whole).
template <class ReadSome>
BoundedRead ReadBounded(std::uint64_t status, std::size_t maxBytes, std::string& data,
                        ReadSome readSome) {
  // Compared before any conversion: a 32-bit size cannot hold every file's length.
  if (status > maxBytes) return BoundedRead::TooLarge;
  const auto expected = std::size_t(status);
  data.resize(expected + 1);
  std::size_t got = 0;
  for (;;) {
    const long long n = readSome(data.data() + got, data.size() - got);
    if (n < 0) return BoundedRead::Failed;
    got += std::size_t(n);
    if (got > maxBytes) return BoundedRead::TooLarge;
    // A short read of a regular file as long as its status said is its end.
    if (n == 0 || got == expected) break;
    if (got == data.size()) data.resize(std::min(data.size() * 2, maxBytes + 1));
  }
  data.resize(got);
  return BoundedRead::Whole;
}

}  // namespace tq
