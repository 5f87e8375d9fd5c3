// The surface a target's bolt wears, read from surface files, damaged ones included.
#include <gtest/gtest.h>

#include "surface_file.h"
#include "test_support.h"

namespace {

using tqtest::Chunk;
using tqtest::Form;
using tqtest::U32;

TEST(SurfaceFile, SurfChunkGivesNameAndBytes) {
  tqtest::ScopedWorkDir dir;
  // The explicit length of 5 keeps the terminator inside the data. The block's bytes are the whole
  // chunk, name included: 5 + 4 + 4 + 4 = 17. That is odd, so the file also holds a pad byte,
  // which must not be counted.
  const std::string data = std::string("Glow\0", 5) + "COLR" + U32(4) + "rgb!";
  tqtest::WriteFile("glow.srf", Form("SURF", Chunk("SURF", data)));
  const auto block = tq::LoadSurfaceBlock("glow.srf");
  EXPECT_STREQ(block->name, "Glow");
  EXPECT_EQ(block->byteCount, std::int32_t(data.size()));
  EXPECT_EQ(std::string(block->bytes.begin(), block->bytes.end()), data);
}

TEST(SurfaceFile, LongNameIsCutAt63Characters) {
  tqtest::ScopedWorkDir dir;
  // The name fills the chunk and has no terminator, so reading must stop at the chunk's end. Only
  // the name field is cut; all 80 bytes are kept.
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
  // A missing file, a file that is not a FORM and a FORM without a SURF chunk all give a usable
  // block, not null.
  for (const char* path : {"missing.srf", "text.srf", "nosurf.srf"}) {
    SCOPED_TRACE(path);
    const auto block = tq::LoadSurfaceBlock(path);
    EXPECT_STREQ(block->name, "Default");
    EXPECT_EQ(block->byteCount, 0);
    EXPECT_TRUE(block->bytes.empty());
  }
}

}  // namespace
