/*
 * Pins the exact number sequence of tq::RandomSource by comparing its draws and its 32-bit state
 * with literals and with a separate 64-bit computation. A draw advances the state once and returns
 * its low 15 bits, as an integer or divided by 32767. A positive argument replaces the state
 * before that advance, while zero or a negative one continues from the current state.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "random_source.h"

namespace tq {
namespace {

// The recurrence computed independently in 64 bits.
std::uint32_t Advance(std::uint32_t state) {
  // The product stays below 2^63, so nothing is lost before the modulus is taken.
  return std::uint32_t((std::uint64_t(state) * 1103515245u + 12345u) % (std::uint64_t(1) << 32));
}

TEST(RandomSource, FirstDrawsFromStateOne) {
  RandomSource r;
  EXPECT_EQ(r.state(), 1u);
  // From state 1 the first advance gives 1103527590, whose low 15 bits are 32422.
  const double expected[] = {32422.0 / 32767, 12519.0 / 32767, 25748.0 / 32767};
  const double approx[] = {0.989, 0.382, 0.786};
  for (int i = 0; i < 3; ++i) {
    const double u = r.nextUnit(0);
    EXPECT_EQ(u, expected[i]) << "draw " << i;
    EXPECT_NEAR(u, approx[i], 0.0005) << "draw " << i;
  }
  EXPECT_EQ(r.state(), 662824084u);
}

TEST(RandomSource, EachCallContinuesFromTheFullState) {
  RandomSource r;
  std::uint32_t state = 1;
  for (int i = 0; i < 1000; ++i) {
    state = Advance(state);
    // The returned value drops the upper 17 bits, yet the next advance must use them, so both are
    // checked.
    ASSERT_EQ(r.nextInt(0), int(state & 0x7FFF)) << "call " << i;
    ASSERT_EQ(r.state(), state);
  }
}

TEST(RandomSource, AdvanceWrapsNearTheTopOfTheRange) {
  // Seed 15730043 leaves the state at 0xFFFFFF98; the next product overflows 32 bits.
  RandomSource r;
  r.nextInt(15730043);
  ASSERT_EQ(r.state(), 0xFFFFFF98u);
  const std::uint32_t next = Advance(0xFFFFFF98u);
  EXPECT_EQ(r.nextUnit(0), double(next & 0x7FFF) * (1.0 / 32767.0));
  EXPECT_EQ(r.state(), next);
  // Unsigned 32-bit multiplication wraps modulo 2^32, so it must agree with the 64-bit route.
  EXPECT_EQ(next, 0xFFFFFF98u * 1103515245u + 12345u);
}

TEST(RandomSource, PositiveSeedRestartsTheSequence) {
  RandomSource reseeded;
  reseeded.nextUnit(0);
  reseeded.nextUnit(0);
  RandomSource fresh(42);
  // The constructor stores 42 without advancing, so the first draw of fresh matches a reseeding
  // draw.
  EXPECT_EQ(reseeded.nextInt(42), fresh.nextInt(0));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reseeded.nextInt(0), fresh.nextInt(0));
}

TEST(RandomSource, NextUnitOfSevenReseedsAndAdvancesOnce) {
  RandomSource r;
  const std::uint32_t state = 7u * 1103515245u + 12345u;
  EXPECT_EQ(r.nextUnit(7), double(state & 0x7FFF) / 32767.0);
  EXPECT_EQ(r.state(), state);
}

TEST(RandomSource, ReseedIdiomMakesTheSecondValueTheFirstUsed) {
  RandomSource a;
  a.nextUnit(1234);  // discarded: reseed and one advance together
  const double firstUsed = a.nextUnit(0);
  RandomSource b(1234);
  // Drops the first value of seed 1234, which a used up in the reseeding call.
  b.nextUnit(0);
  EXPECT_EQ(firstUsed, b.nextUnit(0));
}

TEST(RandomSource, ZeroOrNegativeSeedAdvancesWithoutReseeding) {
  for (std::int32_t seed : {0, -3, std::int32_t(-2147483647 - 1)}) {
    RandomSource r(99);
    const double value = r.nextUnit(seed);
    EXPECT_EQ(r.state(), Advance(99)) << "seed " << seed;
    EXPECT_EQ(value, double(Advance(99) & 0x7FFF) / 32767.0);
  }
}

TEST(RandomSource, ConstructionWithoutAPositiveSeedStartsAtOne) {
  for (std::int32_t seed : {0, -1, -100000, std::int32_t(-2147483647 - 1)}) {
    RandomSource r(seed);
    EXPECT_EQ(r.state(), 1u) << "seed " << seed;
    RandomSource one(1);
    EXPECT_EQ(r.nextInt(0), one.nextInt(0));
  }
  EXPECT_EQ(RandomSource(2147483647).state(), 2147483647u);
}

TEST(RandomSource, AllOnesInTheLowBitsGiveExactlyOne) {
  // Seed 15134 leaves a state whose low 15 bits are all ones.
  RandomSource r;
  EXPECT_EQ(r.nextUnit(15134), 1.0);
  EXPECT_EQ(r.state() & 0x7FFF, 0x7FFFu);
  EXPECT_EQ(r.nextInt(15134), 32767);
}

}  // namespace
}  // namespace tq
