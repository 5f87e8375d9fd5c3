/*
 * Turns the "SURF" chunk of an IFF file into a surface block, with LoadSurfaceBlock only reading
 * the file and leaving every decision to SurfaceBlockFrom.
 */
#include "surface_file.h"

#include <cstring>

namespace tq {

std::unique_ptr<SurfaceBlock> LoadSurfaceBlock(const std::string& path) {
  IffChunkReader reader;
  reader.ReadChunks(path, kMaxSurfaceFileBytes);
  return SurfaceBlockFrom(reader);
}

std::unique_ptr<SurfaceBlock> SurfaceBlockFrom(const IffChunkReader& reader) {
  auto block = std::make_unique<SurfaceBlock>();
  bool found = false;
  const std::string_view data = reader.FindChunk("SURF", found);
  if (!found || data.size() > kMaxSurfaceChunkBytes) {
    // The 8 bytes are the seven letters and the terminating zero.
    std::memcpy(block->name, "Default", 8);
    return block;
  }
  // Stops one short of the field's size, which keeps a byte for the terminator.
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
