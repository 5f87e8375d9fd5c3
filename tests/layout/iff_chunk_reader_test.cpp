// Reading the chunks of surface files, damaged ones included.
#include <gtest/gtest.h>

#include "iff_chunk_reader.h"
#include "surface_file.h"
#include "test_support.h"

namespace {

using tqtest::Chunk;
using tqtest::Form;
using tqtest::U32;

std::string Find(const tq::IffChunkReader& r, const char* id, bool& found) {
  return std::string(r.FindChunk(id, found));
}

TEST(IffChunkReader, FindChunkGivesTheLastOfTwo) {
  tq::IffChunkReader r;
  ASSERT_TRUE(r.ReadChunksFrom(
      Form("SURF", Chunk("SURF", "first") + Chunk("COLR", "xx") + Chunk("SURF", "second"))));
  bool found = false;
  // When an identifier occurs twice the later chunk wins, and a different chunk between the two
  // does not matter.
  EXPECT_EQ(Find(r, "SURF", found), "second");
  EXPECT_TRUE(found);
  EXPECT_EQ(Find(r, "COLR", found), "xx");
  Find(r, "NONE", found);
  EXPECT_FALSE(found);
}

TEST(IffChunkReader, DamagedFilesYieldTheCompleteChunksOnly) {
  // With 8-byte headers and a pad after odd data, AAAA takes 8 + 3 + 1 = 12 bytes and BBBB 8 + 2 =
  // 10. After the 12-byte FORM header, a cut at 12 + 12 + 9 leaves BBBB one of its two bytes, and
  // a cut at 12 + 12 + 5 leaves only part of its header.
  const std::string good = Chunk("AAAA", "abc") + Chunk("BBBB", "de");
  struct Case {
    const char* what;
    std::string file;
    std::size_t chunks;
  };
  const Case cases[] = {
      {"intact", Form("TEST", good), 2},
      {"second chunk cut short", Form("TEST", good).substr(0, 12 + 12 + 9), 1},
      {"header cut short", Form("TEST", good).substr(0, 12 + 12 + 5), 1},
      // A length far beyond the file must not be believed (nor allocated).
      {"huge length", Form("TEST", good + "CCCC" + U32(0xFFFFFFF0u) + "tiny"), 2},
      {"FORM length used up", "FORM" + U32(4 + 12) + "TEST" + good, 1},
      {"FORM length below 4", "FORM" + U32(2) + "TEST" + good, 0},
      {"odd last chunk without its pad", Form("TEST", Chunk("AAAA", "abc")).substr(0, 12 + 11), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tq::IffChunkReader r;
    // Damage does not make the read fail: a file that starts as a FORM gives true, even when no
    // chunk can be kept. In the last case the data is complete and only the pad is missing, so the
    // chunk counts.
    EXPECT_TRUE(r.ReadChunksFrom(c.file));
    EXPECT_EQ(r.chunkCount(), c.chunks);
  }
}

TEST(IffChunkReader, NotAFormFileHoldsNoChunks) {
  tq::IffChunkReader r;
  // Unlike a damaged FORM, a different leading identifier, a file too short to hold one, or a
  // missing file gives false.
  EXPECT_FALSE(r.ReadChunksFrom("LIST" + U32(4) + "TEST"));
  EXPECT_FALSE(r.ReadChunksFrom("FOR"));
  EXPECT_FALSE(r.ReadChunks("/no/such/surface.srf", 1 << 20));
  EXPECT_EQ(r.chunkCount(), 0u);
}

TEST(SurfaceFile, SurfChunkGivesNameAndBytes) {
  tqtest::ScopedWorkDir dir;
  const std::string data = std::string("Glow\0", 5) + "COLR" + U32(4) + "rgb!";
  tqtest::WriteFile("glow.srf", Form("SURF", Chunk("SURF", data)));
  const auto block = tq::LoadSurfaceBlock("glow.srf");
  EXPECT_STREQ(block->name, "Glow");
  // The count covers the whole chunk, including the name and its zero byte, and not just the part
  // after the name.
  EXPECT_EQ(block->byteCount, std::int32_t(data.size()));
  EXPECT_EQ(std::string(block->bytes.begin(), block->bytes.end()), data);
}

TEST(SurfaceFile, LongNameIsCutAt63Characters) {
  tqtest::ScopedWorkDir dir;
  // The name fills the chunk with no zero byte, so reading it must stop at the chunk's end. Only
  // the copied name is cut; all 80 bytes are kept.
  const std::string name(80, 'n');
  tqtest::WriteFile("long.srf", Form("SURF", Chunk("SURF", name)));
  const auto block = tq::LoadSurfaceBlock("long.srf");
  EXPECT_EQ(std::string(block->name), name.substr(0, 63));
  EXPECT_EQ(block->byteCount, 80);
}

TEST(SurfaceFile, MissingForeignOrWithoutSurfGivesDefault) {
  tqtest::ScopedWorkDir dir;
  tqtest::WriteFile("text.srf", "just some text");
  tqtest::WriteFile("nosurf.srf", Form("SURF", Chunk("COLR", "abcd")));
  // Three different failures lead to the same result: no file, a file that is not a FORM, and a
  // sound FORM without a SURF chunk. The caller gets a usable block each time and needs no null
  // check.
  for (const char* path : {"missing.srf", "text.srf", "nosurf.srf"}) {
    SCOPED_TRACE(path);
    const auto block = tq::LoadSurfaceBlock(path);
    EXPECT_STREQ(block->name, "Default");
    EXPECT_EQ(block->byteCount, 0);
    EXPECT_TRUE(block->bytes.empty());
  }
}

}  // namespace
