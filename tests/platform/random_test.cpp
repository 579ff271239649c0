/*
 * Compares the platform's generator with known values and with a second computation of the same
 * sequence. The generator keeps its state between calls, so draw seeds it anew for each sequence.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The formula written out by hand, independent of the implementation.
std::vector<int> expectedSequence(uint32_t seed, int count) {
  std::vector<int> values;
  uint64_t state = seed;
  for (int i = 0; i < count; ++i) {
    // The 64-bit state holds the whole product before the remainder is taken. Seed 0 gives
    // 2531011, and shifted right by 16 that is 38, the first known value.
    state = (state * 214013 + 2531011) % 4294967296ull;
    values.push_back(static_cast<int>((state >> 16) & 0x7FFF));
  }
  return values;
}

std::vector<int> draw(uint32_t seed, int count) {
  platform::srand(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(platform::rand());
  return values;
}

TEST(Random, KnownFirstValues) {
  EXPECT_EQ(draw(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  EXPECT_EQ(draw(0, 3), (std::vector<int>{38, 7719, 21238}));
}

TEST(Random, FollowsTheFormulaForManySeeds) {
  for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu, 1765000000u}) EXPECT_EQ(draw(seed, 1000), expectedSequence(seed, 1000));
}

}  // namespace
