// Poses and 4 x 4 column-major matrices: the two turn opposite ways, convert
// into each other, and multiply safely into either argument.
#include "imgkit/helpers/pose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Half of pi as the nearest float. Its cosine is not exactly 0, which is why turned points are
// compared within a tolerance.
constexpr float kQuarter = 1.5707964f;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void expectPoint(const float* p, float x, float y, float z) {
  EXPECT_NEAR(p[0], x, 1e-6);
  EXPECT_NEAR(p[1], y, 1e-6);
  EXPECT_NEAR(p[2], z, 1e-6);
}

// A pose holds three shifts followed by the turns about x, y and z in radians. A positive turn
// about x moves y towards z.
TEST(TransformByPose, TranslatesThenTurnsAboutTheFixedAxes) {
  const float aboutX[6] = {0, 0, 0, 0.3f, 0, 0};
  float p[3] = {0, 1, 0};
  transformByPose(p, aboutX, 0);
  expectPoint(p, 0, std::cos(0.3f), std::sin(0.3f));

  // The shift comes first: (0, 1, 0) moves to (1, 1, 0) and then turns to (-1, 1, 0). With the
  // last argument 1 the point is taken as a direction, and the shift is left out.
  const float shiftedQuarter[6] = {1, 0, 0, 0, 0, kQuarter};
  float q[3] = {0, 1, 0};
  transformByPose(q, shiftedQuarter, 0);
  expectPoint(q, -1, 1, 0);
  float r[3] = {0, 1, 0};
  transformByPose(r, shiftedQuarter, 1);
  expectPoint(r, -1, 0, 0);
}

// The order shows in the result: turning about y first would leave the point alone, and the x turn
// would then end at (0, 0, 1).
TEST(TransformByPose, TurnsAboutXThenYThenZ) {
  const float pose[6] = {0, 0, 0, kQuarter, kQuarter, 0};
  float p[3] = {0, 1, 0};
  transformByPose(p, pose, 0);  // y -> z about x, then z -> x about y
  expectPoint(p, 1, 0, 0);
}

// The same six numbers mean different motions in transformByPose and in the matrix built here, so
// one cannot stand in for the other: the sine changes sign, and the shift follows the turn.
TEST(PoseToMatrix, TurnsTheOtherWayAndTranslatesAfterTurning) {
  const float aboutX[6] = {0, 0, 0, 0.3f, 0, 0};
  float m[16];
  poseToMatrix(aboutX, m);
  float p[3] = {0, 1, 0};
  transformByMatrix(p, m, 0);
  expectPoint(p, 0, std::cos(0.3f), -std::sin(0.3f));

  const float shiftedQuarter[6] = {1, 2, 3, 0, 0, kQuarter};
  poseToMatrix(shiftedQuarter, m);
  EXPECT_EQ(m[12], 1.0f);  // column-major: the translation is the last column
  EXPECT_EQ(m[13], 2.0f);
  EXPECT_EQ(m[14], 3.0f);
  EXPECT_EQ(m[15], 1.0f);
  EXPECT_EQ(m[3], 0.0f);
  float q[3] = {0, 1, 0};
  transformByMatrix(q, m, 0);
  expectPoint(q, 2, 2, 3);  // turned to (1, 0, 0), then moved
}

// The last argument 1 marks a direction, which an identity with a translation must return
// unchanged; a point moves to (1 + 5, 2 + 6, 3 + 7).
TEST(TransformByMatrix, ADirectionIgnoresTheTranslation) {
  float m[16];
  std::copy(std::begin(kIdentity), std::end(kIdentity), m);
  m[12] = 5;
  m[13] = 6;
  m[14] = 7;
  m[3] = 9;  // the fourth row is never used
  float d[3] = {1, 2, 3};
  transformByMatrix(d, m, 1);
  expectPoint(d, 1, 2, 3);
  float p[3] = {1, 2, 3};
  transformByMatrix(p, m, 0);
  expectPoint(p, 6, 8, 10);
}

// A y turn strictly between minus and plus a quarter can be recovered from its sine alone, while
// the x and z turns may lie anywhere up to half a turn either way. With y at 1.5 its cosine is
// only about 0.07, which magnifies rounding, hence the wider tolerance.
TEST(MatrixToPose, InvertsPoseToMatrixWhileTheYTurnStaysBelowAQuarter) {
  const float poses[][6] = {
      {0, 0, 0, 0, 0, 0},
      {1, -2, 3, 0.3f, -0.2f, 0.1f},
      {0, 0, 0, 3.1f, 1.5f, -3.1f},
      {0, 0, 0, -1.2f, -1.5f, 2.5f},
      {4, 5, 6, 3.14159f, 0.7f, 0.9f},
  };
  for (const auto& pose : poses) {
    float m[16];
    float back[6];
    poseToMatrix(pose, m);
    matrixToPose(back, m);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(back[i], pose[i], 1e-4) << i << " of " << pose[3] << pose[4] << pose[5];
  }
}

TEST(MatrixToPose, AtAQuarterYTurnKeepsTheCombinedTurnWithXAtZero) {
  for (float sign : {1.0f, -1.0f}) {
    // cos ry exactly 0: the x and z turns act about one axis, by 0.9 together.
    const float a = 0.9f;
    // Entry 2 is the sine of the y turn, here 1 or -1. Entries 0 and 1 are both 0, so they say
    // nothing about the z turn, which has to come from the second column.
    const float m[16] = {0, 0, sign, 0, std::sin(a), std::cos(a), 0, 0, -sign * std::cos(a), sign * std::sin(a), 0, 0,
                         0, 0, 0, 1};
    float pose[6];
    matrixToPose(pose, m);
    // Many pairs of x and z turns give this same matrix; the function settles on x = 0 and puts
    // all of the angle into z.
    EXPECT_EQ(pose[3], 0.0f);
    EXPECT_NEAR(pose[4], sign * kQuarter, 1e-6);
    EXPECT_NEAR(pose[5], a, 1e-6);
    // Converting back shows that this choice still describes the same matrix.
    float again[16];
    poseToMatrix(pose, again);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(again[i], m[i], 1e-6) << i;
  }
}

// The arc sine of a number above 1 is NaN, so the entry has to be limited first. The tiny m[0]
// keeps the cosine part from being exactly 0, unlike in the test before.
TEST(MatrixToPose, ASineRoundedPastOneStillGivesAQuarter) {
  float m[16];
  std::copy(std::begin(kIdentity), std::end(kIdentity), m);
  m[0] = 1e-8f;
  m[2] = 1.0000001f;
  float pose[6];
  matrixToPose(pose, m);
  EXPECT_FLOAT_EQ(pose[4], kQuarter);
}

// The product is the first argument times the second in either mode; the flag picks the matrix
// that is overwritten, 1 for the second and 0 for the first.
TEST(MultiplyMatrix4, ColumnMajorProductIntoEitherArgument) {
  const float shift[6] = {1, 2, 3, 0, 0, 0};
  const float turn[6] = {0, 0, 0, 0, 0, kQuarter};
  float t[16], r[16];
  poseToMatrix(shift, t);
  poseToMatrix(turn, r);
  multiplyMatrix4(t, r, 1);  // r = T R: turn first, then shift
  float p[3] = {0, 1, 0};
  transformByMatrix(p, r, 0);
  expectPoint(p, 2, 2, 3);

  float a[16], b[16];
  std::copy(std::begin(kIdentity), std::end(kIdentity), a);
  poseToMatrix(turn, b);
  // The call writes over b, so the comparison needs a copy. A product with the identity is exact,
  // which allows EXPECT_EQ.
  float original[16];
  std::copy(std::begin(b), std::end(b), original);
  multiplyMatrix4(a, b, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], original[i]);
  multiplyMatrix4(a, b, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], original[i]);
}

// Both arguments are the same array, so writing entries before all of them have been read would
// spoil the product.
TEST(MultiplyMatrix4, SquaringInPlace) {
  const float turn[6] = {0, 0, 0, 0, 0, kQuarter};
  float m[16];
  poseToMatrix(turn, m);
  multiplyMatrix4(m, m, 0);  // two quarter turns about z
  float p[3] = {1, 0, 0};
  transformByMatrix(p, m, 0);
  expectPoint(p, -1, 0, 0);
}

}  // namespace
