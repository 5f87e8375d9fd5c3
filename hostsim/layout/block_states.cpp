/*
 * Puts lists of text lines behind the C-style read and write callbacks of the load and save
 * states. Each object stores its own address in its state, and the static callback casts it back
 * to reach the lines, so the object must outlive every use of that state.
 */
#include "block_states.h"

#include <algorithm>
#include <cstring>

#include "guarded.h"

namespace tqhost {

BlockReader::BlockReader(std::vector<std::string> lines, std::int32_t ioMode)
    : lines_(std::move(lines)) {
  state_.ioMode = ioMode;
  state_.readData = this;
  state_.read = Read;
}

std::int32_t BlockReader::Read(void* data, char* buf, std::int32_t capacity) {
  return Guarded(-1, [&] {
    auto* self = static_cast<BlockReader*>(data);
    if (!self || self->next_ >= self->lines_.size()) return -1;
    // Zero means no read yet, so the first capacity is taken whatever its size.
    if (self->smallestCapacity_ == 0 || capacity < self->smallestCapacity_)
      self->smallestCapacity_ = capacity;
    const std::string& line = self->lines_[self->next_++];
    if (!buf || capacity <= 0) return 0;
    // One byte is kept for the terminator: capacity 4 copies 3 bytes of "abcdef".
    const std::size_t n = std::min(line.size(), std::size_t(capacity) - 1);
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return std::int32_t(n);
  });
}

BlockWriter::BlockWriter(std::int32_t ioMode) {
  state_.ioMode = ioMode;
  state_.writeData = this;
  state_.write = Write;
}

void BlockWriter::Write(void* data, const char* text, std::int32_t length) {
  Guarded([&] {
    auto* self = static_cast<BlockWriter*>(data);
    if (!self) return;
    // Null text is kept as an empty line.
    if (!text) {
      self->lines_.emplace_back();
      return;
    }
    // A negative length asks the host to measure the text itself.
    self->lines_.emplace_back(text, length < 0 ? std::strlen(text) : std::size_t(length));
  });
}

}  // namespace tqhost
