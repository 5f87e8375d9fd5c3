// The surface a target's bolt wears, taken from the "SURF" chunk of an IFF surface file.
#pragma once

#include <memory>
#include <string>

#include "geometry_sink.h"
#include "iff_chunk_reader.h"
#include "surface_bounds.h"

namespace tq {

// With a "SURF" chunk (the last one when there are several): the name is the text at the
// start of its data up to the first zero byte, at most 63 characters, and the bytes are a
// copy of the data. A file that is missing, too large, not an IFF file, without one or with
// a larger one than kMaxSurfaceChunkBytes gives the surface "Default" without bytes. Throws only
// std::bad_alloc.
std::unique_ptr<SurfaceBlock> LoadSurfaceBlock(const std::string& path);
// The same from the chunks of a file already read.
std::unique_ptr<SurfaceBlock> SurfaceBlockFrom(const IffChunkReader& reader);

}  // namespace tq
