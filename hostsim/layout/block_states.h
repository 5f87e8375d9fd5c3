// The load and save states through which a module reads and writes its scene block, one
// line per call, in text mode (LW_IO_TEXT).
//
// BlockReader hands out its lines in order: each read copies at most capacity - 1 bytes of
// the next line and a terminating zero into the buffer and gives the number copied (a longer
// line is cut, as the host delivers it); an empty line gives 0; after the last line every
// read gives -1. BlockWriter keeps every line written, without terminator. No exception leaves
// either (guarded.h): a read that fails ends the block, a line that cannot be kept is lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lw_layout.h"

namespace tqhost {

class BlockReader {
 public:
  explicit BlockReader(std::vector<std::string> lines, std::int32_t ioMode = LW_IO_TEXT);
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  const LWLoadState* state() const { return &state_; }
  std::size_t linesRead() const { return next_; }
  // The smallest capacity a read asked for; 0 before the first read.
  std::int32_t smallestCapacity() const { return smallestCapacity_; }

 private:
  static std::int32_t Read(void* data, char* buf, std::int32_t capacity);

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::int32_t smallestCapacity_ = 0;
  LWLoadState state_{};
};

class BlockWriter {
 public:
  explicit BlockWriter(std::int32_t ioMode = LW_IO_TEXT);
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  const LWSaveState* state() const { return &state_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static void Write(void* data, const char* text, std::int32_t length);

  std::vector<std::string> lines_;
  LWSaveState state_{};
};

}  // namespace tqhost
