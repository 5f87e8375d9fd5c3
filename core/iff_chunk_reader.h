// IffChunkReader: the chunks of an IFF "FORM" file, such as a surface file, held in memory.
// Chunks are read while the FORM length lasts and the file has bytes; a chunk whose data
// runs past the end of the file, and everything after it, is left out. Nothing is
// allocated beyond the file's own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class IffChunkReader {
 public:
  // Reads the file; false (and no chunks) when it cannot be read, holds more than maxBytes
  // or is not a FORM file.
  bool ReadChunks(const std::string& fileName, std::size_t maxBytes);
  // The same from bytes in memory.
  bool ReadChunksFrom(std::string bytes);

  // The data of the last chunk with that four-character identifier; found is false when
  // there is none.
  std::string_view FindChunk(std::string_view id, bool& found) const;
  std::size_t chunkCount() const { return chunks_.size(); }

 private:
  struct Chunk {
    char id[4];
    std::size_t offset;
    std::size_t length;
  };
  std::string file_;
  std::vector<Chunk> chunks_;
};

}  // namespace tq
