// The bounds of a surface file, shared by the Layout module that reads them and the host that
// checks them. A surface description is a name and sub-chunks of a 4-byte identifier and a
// 16-bit length; each holds a few numbers or a texture's name or image path, so even a
// surface of many texture layers takes a few KiB. A "SURF" chunk beyond kMaxSurfaceChunkBytes
// is not a surface but damage, and would be copied into every frame's object file: the file
// is then treated as damaged. Files beyond kMaxSurfaceFileBytes are not read at all.
#pragma once

#include <cstddef>

namespace tq {

inline constexpr std::size_t kMaxSurfaceChunkBytes = 64u << 10;
inline constexpr std::size_t kMaxSurfaceFileBytes = 1u << 20;

}  // namespace tq
