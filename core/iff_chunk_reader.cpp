/*
 * Scans a FORM image into chunk records that hold offsets into one owned buffer, whether the bytes
 * come from disk or from the caller, so a lookup copies nothing and its view lasts only until the
 * next read or the reader's end.
 */
#include "iff_chunk_reader.h"

#include <cstring>

#include "big_endian.h"
#include "file_io.h"

namespace tq {

bool IffChunkReader::ReadChunks(const std::string& fileName, std::size_t maxBytes) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes, maxBytes)) {
    file_.clear();
    chunks_.clear();
    return false;
  }
  return ReadChunksFrom(std::move(bytes));
}

bool IffChunkReader::ReadChunksFrom(std::string bytes) {
  file_ = std::move(bytes);
  chunks_.clear();
  const auto* data = reinterpret_cast<const unsigned char*>(file_.data());
  const std::size_t size = file_.size();
  if (size < 12 || std::memcmp(data, "FORM", 4) != 0) {
    file_.clear();
    return false;
  }
  // The form type (bytes 8 to 11) is not examined.
  std::int64_t remaining = std::int64_t(LoadU32BE(data + 4)) - 4;
  std::size_t pos = 12;
  // pos never passes size, so the unsigned subtraction cannot wrap.
  while (remaining > 0 && size - pos >= 8) {
    Chunk chunk{};
    std::memcpy(chunk.id, data + pos, 4);
    const std::size_t length = LoadU32BE(data + pos + 4);
    pos += 8;
    if (length > size - pos) break;  // the data runs past the end: the chunk is incomplete
    chunk.offset = pos;
    chunk.length = length;
    chunks_.push_back(chunk);
    pos += length;
    const std::size_t pad = length & 1u;
    // Odd data is followed by a pad byte: length 5 moves pos by 6 and takes 14 from remaining. A
    // pad missing at the end of the file is tolerated.
    if (pad && pos < size) ++pos;
    remaining -= std::int64_t(8 + length + pad);
  }
  return true;
}

std::string_view IffChunkReader::FindChunk(std::string_view id, bool& found) const {
  found = false;
  if (id.size() != 4) return {};
  for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) {
    if (std::memcmp(it->id, id.data(), 4) == 0) {
      found = true;
      return std::string_view(file_).substr(it->offset, it->length);
    }
  }
  return {};
}

}  // namespace tq
