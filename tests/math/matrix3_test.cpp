/*
 * Checks Matrix3 through its effect on vectors instead of its elements. A helper builds a matrix
 * from three angles in degrees, and the tests compare where it sends a few probe vectors, within a
 * small tolerance for the rounding of sine and cosine. Zero matrices and column lookups need no
 * tolerance and are compared exactly.
 */
#include "math/matrix3.h"

#include <gtest/gtest.h>

namespace {

void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

Matrix3 rotation(float ax, float ay, float az) {
  Matrix3 m;
  m.setRotation(ax, ay, az);
  return m;
}

TEST(Matrix3, DefaultIsZeroAndOutOfRangeColumnIsZero) {
  Matrix3 m;
  EXPECT_EQ(m * Vector3(1, 2, 3), Vector3());
  m.setIdentity();
  EXPECT_EQ(m.getColumn(3), Vector3());
  EXPECT_EQ(m.getColumn(-1), Vector3());
  EXPECT_EQ(m.getColumn(1), Vector3(0, 1, 0));
}

TEST(Matrix3, SingleAxisRotations) {
  // These signs fix the right-handed convention: a quarter turn about y takes x to -z, about x
  // takes y to z, and about z takes x to y.
  expectNear(rotation(0, 90, 0) * Vector3(1, 0, 0), Vector3(0, 0, -1));
  expectNear(rotation(90, 0, 0) * Vector3(0, 1, 0), Vector3(0, 0, 1));
  expectNear(rotation(0, 0, 90) * Vector3(1, 0, 0), Vector3(0, 1, 0));
  expectNear(rotation(0, 0, 0) * Vector3(0.3f, -2, 5), Vector3(0.3f, -2, 5));
}

TEST(Matrix3, RotationIsRxRyRz) {
  const float angles[][3] = {{30, 45, 60}, {-120, 10, 200}, {90, 90, 90}, {7, -33, 0.5f}};
  const Vector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.5f, 2}};
  for (const auto& a : angles) {
    // With the vector on the right, the z rotation acts first and the x rotation last.
    Matrix3 product = rotation(a[0], 0, 0) * rotation(0, a[1], 0) * rotation(0, 0, a[2]);
    Matrix3 combined = rotation(a[0], a[1], a[2]);
    for (const Vector3& p : probes) expectNear(combined * p, product * p);
  }
}

TEST(Matrix3, TransposeOfRotationInvertsIt) {
  Matrix3 m = rotation(20, -50, 75);
  Matrix3 t = m;
  t.transpose();
  expectNear(t * (m * Vector3(1, 2, 3)), Vector3(1, 2, 3));
}

}  // namespace
