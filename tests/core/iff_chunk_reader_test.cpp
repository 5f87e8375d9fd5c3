// Reading the chunks of IFF files, damaged ones included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "iff_bytes.h"
#include "iff_chunk_reader.h"

namespace {

using tqtest::Chunk;
using tqtest::Form;

// Gives a bare length field as bytes, so a case can put in front of the data a length that does
// not match it.
std::string U32(std::uint32_t v) {
  std::string out;
  tqtest::PutU32(out, v);
  return out;
}

std::string Find(const tq::IffChunkReader& r, const char* id, bool& found) {
  return std::string(r.FindChunk(id, found));
}

TEST(IffChunkReader, FindChunkGivesTheLastOfTwo) {
  tq::IffChunkReader r;
  ASSERT_TRUE(r.ReadChunksFrom(
      Form("SURF", Chunk("SURF", "first") + Chunk("COLR", "xx") + Chunk("SURF", "second"))));
  bool found = false;
  EXPECT_EQ(Find(r, "SURF", found), "second");
  EXPECT_TRUE(found);
  EXPECT_EQ(Find(r, "COLR", found), "xx");
  // The returned text is ignored here, as only found tells a missing chunk from an empty one.
  Find(r, "NONE", found);
  EXPECT_FALSE(found);
}

TEST(IffChunkReader, DamagedFilesYieldTheCompleteChunksOnly) {
  // With its 8-byte header, 3 data bytes and pad byte, AAAA takes 12 bytes; BBBB takes 8 + 2 = 10.
  // After the 12-byte FORM header, cutting at 12 + 12 + 9 leaves BBBB one byte short, and 12 + 12
  // + 5 stops inside its header.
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
      // A chunk that begins before the FORM length is used up is read while the file has it.
      {"FORM length ends in a chunk header", "FORM" + U32(4 + 12 + 2) + "TEST" + good, 2},
      {"FORM length below 4", "FORM" + U32(2) + "TEST" + good, 0},
      {"odd last chunk without its pad", Form("TEST", Chunk("AAAA", "abc")).substr(0, 12 + 11), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tq::IffChunkReader r;
    // Damage inside the FORM is not a failure: the call still returns true, and the loss shows
    // only in the chunk count.
    EXPECT_TRUE(r.ReadChunksFrom(c.file));
    EXPECT_EQ(r.chunkCount(), c.chunks);
  }
}

TEST(IffChunkReader, NotAFormFileHoldsNoChunks) {
  tq::IffChunkReader r;
  EXPECT_FALSE(r.ReadChunksFrom("LIST" + U32(4) + "TEST"));
  EXPECT_FALSE(r.ReadChunksFrom("FOR"));
  EXPECT_FALSE(r.ReadChunks("/no/such/surface.srf", 1 << 20));
  // One reader goes through all three refusals, so none of them may leave a chunk behind.
  EXPECT_EQ(r.chunkCount(), 0u);
}

}  // namespace
