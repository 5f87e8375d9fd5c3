// Surface files: the IFF chunk reader over any bytes, the surface block the evaluation takes
// from a file's last "SURF" chunk (or "Default" when there is none, or it is larger than
// kMaxSurfaceChunkBytes), and that surface carried into an object file by the
// builder. The object file must be sound IFF: the host's own reader takes it, and its "SURF"
// chunk holds the surface bytes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "counting_sink.h"
#include "iff_chunk_reader.h"
#include "lwob_builder.h"
#include "lwob_file.h"
#include "surface_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tq::IffChunkReader reader;
  const bool isForm = reader.ReadChunksFrom(bytes);
  TQFUZZ_CHECK(isForm == (size >= 12 && std::memcmp(data, "FORM", 4) == 0));
  TQFUZZ_CHECK(isForm || reader.chunkCount() == 0);
  bool found = false;
  const std::string_view surf = reader.FindChunk("SURF", found);
  TQFUZZ_CHECK(found || surf.empty());
  bool other = true;
  (void)reader.FindChunk("SUR", other);
  TQFUZZ_CHECK(!other);

  const auto block = tq::SurfaceBlockFrom(reader);
  TQFUZZ_CHECK(block != nullptr);
  TQFUZZ_CHECK(std::memchr(block->name, '\0', sizeof block->name) != nullptr);
  // A SURF chunk beyond what any surface description needs is damage: the surface "Default".
  if (found && surf.size() <= tq::kMaxSurfaceChunkBytes) {
    TQFUZZ_CHECK(block->byteCount == std::int32_t(surf.size()));
    TQFUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(block->bytes.data()),
                                  block->bytes.size()) == surf);
  } else {
    TQFUZZ_CHECK(std::strcmp(block->name, "Default") == 0 && block->byteCount == 0 &&
                 block->bytes.empty());
  }

  // One two-point polygon wearing the surface.
  tq::LwobBuilder builder("unused.lwo");
  const float xyz[6] = {0, 0, 0, 1, 2, 3};
  builder.Begin();
  builder.ExpectPoints(2);
  builder.AddPoints(2, xyz);
  bool isNew = false;
  const std::int32_t number = builder.SurfaceIndex(block->name, isNew);
  TQFUZZ_CHECK(number == 1 && isNew);
  builder.AddSurfaceData(block->name, block->byteCount,
                         block->bytes.empty() ? nullptr : block->bytes.data());
  const std::uint16_t segment[2] = {0, 1};
  builder.AddPolygon(2, number, 0, segment);
  builder.End();
  const std::string object = builder.objectBytes();

  tqhost::LwobObject parsed;
  std::string error;
  TQFUZZ_CHECK(tqhost::ReadLwob(object, parsed, error));
  TQFUZZ_CHECK(parsed.pointCount() == 2 && parsed.polygons.size() == 1);
  TQFUZZ_CHECK(parsed.surfaceNames.size() == 1 && parsed.surfaceNames[0] == block->name);
  TQFUZZ_CHECK(parsed.surfaceChunks.size() == 1 &&
               parsed.surfaceChunks[0] ==
                   std::string_view(reinterpret_cast<const char*>(block->bytes.data()),
                                    block->bytes.size()));
  return 0;
}
