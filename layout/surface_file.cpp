#include "surface_file.h"

#include <cstring>
#include <limits>

namespace tq {

std::unique_ptr<SurfaceBlock> LoadSurfaceBlock(const std::string& path) {
  IffChunkReader reader;
  reader.ReadChunks(path);
  return SurfaceBlockFrom(reader);
}

std::unique_ptr<SurfaceBlock> SurfaceBlockFrom(const IffChunkReader& reader) {
  auto block = std::make_unique<SurfaceBlock>();
  bool found = false;
  const std::string_view data = reader.FindChunk("SURF", found);
  // The byte count is a signed 32-bit field; a larger chunk cannot be carried.
  if (!found || data.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
    std::memcpy(block->name, "Default", 8);
    return block;
  }
  std::size_t nameLength = 0;
  while (nameLength < data.size() && nameLength < sizeof block->name - 1 &&
         data[nameLength] != '\0')
    ++nameLength;
  std::memcpy(block->name, data.data(), nameLength);
  block->byteCount = std::int32_t(data.size());
  block->bytes.assign(data.begin(), data.end());
  return block;
}

}  // namespace tq
