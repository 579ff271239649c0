/*
 * Checks nextPowerOfTwo on exact powers, their neighbours and both ends of the int range.
 */
#include "imgkit/ops/poweroftwo.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NextPowerOfTwo, SmallestPowerNotBelowTheNumber) {
  struct Case {
    int n;
    int expected;
  };
  // Zero answers zero, although it is no power of two.
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {2, 2},
      {3, 4},
      {5, 8},
      {6, 8},
      {8, 8},
      {12, 16},
      {(1 << 21) + 1, 1 << 22},  // where a single-precision logarithm already falls short
      {(1 << 29) + 1, 1 << 30},
      {1 << 30, 1 << 30},
  };
  for (const Case& c : cases) EXPECT_EQ(nextPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(NextPowerOfTwo, RefusesWhatNoIntCanHold) {
  // 2^30 is the largest power of two in an int, so 2^30 + 1 is the first number refused.
  for (int n : {(1 << 30) + 1, INT_MAX, -1, INT_MIN}) EXPECT_EQ(nextPowerOfTwo(n), -1) << n;
}

}  // namespace
