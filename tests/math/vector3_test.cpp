/*
 * Pins down the Vector3 behaviour that callers could easily assume otherwise: the operand order of
 * cross, the reduction rule of wrap, and what normalize and angleTo do with zero, tiny, huge or
 * parallel vectors. Cases with a defined exact result use plain equality, others the float
 * tolerance of the test library.
 */
#include "math/vector3.h"
#include "tests/support/captured_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct CrossCase {
  Vector3 a, b, expected;
};

TEST(Vector3, CrossYieldsBTimesA) {
  const CrossCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Vector3::cross(c.a, c.b), c.expected);
}

TEST(Vector3, NormalizeKeepsZeroAndTinyVectorsFinite) {
  Vector3 zero;
  zero.normalize();
  EXPECT_EQ(zero, Vector3());

  Vector3 v(3, 0, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);

  // Squares underflow to 0, so the length is 0 although the vector is not.
  Vector3 tiny(1e-30f, 0, 0);
  // 1e-30 squared is 1e-60, far below the smallest float, so dividing by the computed length would
  // give infinity.
  tiny.normalize();
  EXPECT_TRUE(std::isfinite(tiny.x));
}

TEST(Vector3, AngleToStaysInRangeWhenRoundingOvershoots) {
  // For this vector the computed cosine with itself is just above 1, and with
  // its negation just below -1.
  Vector3 v(0.1f, 1.8f, 0.7f);
  // acos of a number beyond 1 or -1 is NaN, so the cosine has to be brought into range before the
  // angle is taken.
  EXPECT_EQ(v.angleTo(v), 0.0f);
  EXPECT_FLOAT_EQ(v.angleTo(v * -1.0f), 180.0f);
  EXPECT_FLOAT_EQ(Vector3(1, 0, 0).angleTo(Vector3(0, 1, 0)), 90.0f);
  EXPECT_TRUE(std::isnan(Vector3().angleTo(Vector3(1, 0, 0))));
}

// A cosine rounded just below 1 gave a small angle between a vector and
// itself: (0.1, 0.2, 0.3) gave 0.028 degrees. Parallel vectors give exactly
// 0 and anti-parallel exactly 180, whatever the components.
TEST(Vector3, AngleToOfParallelVectorsIsExact) {
  // A fixed start makes the vectors the same in every run. The unsigned state wraps at 2^32; its
  // upper 24 bits fit a float exactly and are scaled to [-10, 10).
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / (1 << 24) * 20.0f - 10.0f;
  };
  // The last two have squared lengths near 1e-29 and 1e30. Each fits a float, but the product of
  // two such squares would underflow to 0 or overflow to infinity.
  std::vector<Vector3> vectors = {{0.1f, 0.2f, 0.3f}, {1e-15f, 3e-15f, 0}, {1e15f, -4e14f, 7e13f}};
  for (int i = 0; i < 1000; ++i) vectors.emplace_back(next(), next(), next());
  for (const Vector3& v : vectors) {
    EXPECT_EQ(v.angleTo(v), 0.0f) << v.x << " " << v.y << " " << v.z;
    // The factors 4 and -0.5 are powers of two, so scaling adds no rounding and the vectors stay
    // exactly parallel.
    EXPECT_EQ(v.angleTo(v * 4.0f), 0.0f) << v.x << " " << v.y << " " << v.z;
    EXPECT_EQ(v.angleTo(v * -0.5f), 180.0f) << v.x << " " << v.y << " " << v.z;
  }
  EXPECT_FLOAT_EQ(Vector3(1, 0, 0).angleTo(Vector3(1, 1, 0)), 45.0f);
  EXPECT_FLOAT_EQ(Vector3(0, 0, -2).angleTo(Vector3(3, 0, 3)), 135.0f);
  EXPECT_TRUE(std::isnan(Vector3(1, 2, 3).angleTo(Vector3())));
}

TEST(Vector3, WrapReducesOnlyAboveModulus) {
  struct Case {
    Vector3 in;
    float m;
    Vector3 expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Only components above the modulus's magnitude change, so 360, -10 and infinity stay. An exact
  // multiple ends on the modulus and not on 0: 720 becomes 360, while 370 becomes 10. A modulus of
  // 0 changes nothing.
  const Case cases[] = {
      {{370, 720, -10}, 360, {10, 360, -10}},
      {{370, 720, -10}, -360, {10, 360, -10}},
      {{360, 1080.5f, 0}, 360, {360, 0.5f, 0}},
      {{5, 6, 7}, 0, {5, 6, 7}},
      {{inf, 1e30f, 1e10f}, 360, {inf, std::fmod(1e30f, 360.0f), std::fmod(1e10f, 360.0f)}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in.wrap(c.m), c.expected) << c.in.x << " mod " << c.m;
}

TEST(Vector3, PrintWritesSlashSeparatedWithoutLineEnd) {
  testsupport::CapturedStreams streams;
  Vector3(1, 2.5f, -3).print();
  EXPECT_EQ(streams.out(), "(1/2.5/-3)");
}

TEST(Vector3, EqualityIsExact) {
  Vector3 a(1, 2, 3);
  Vector3 b(1, 2, std::nextafter(3.0f, 4.0f));
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
}

}  // namespace
