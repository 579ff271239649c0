// Trilinear and tricubic interpolation: grid points, the weights, channel
// order, and every point outside the box they may sample.
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

template <typename T>
class Sampling : public ::testing::Test {};
TYPED_TEST_SUITE(Sampling, ElementTypes);

// 6 x 5 x 5 voxels, 2 channels: channel c of (x, y, z) holds 40 c + x + 5 y + 3 z.
template <typename T>
void makeNumbered(Image<T>& image) {
  image.initialize(6, 5, 5, 1, 2);
  for (int z = 0; z < 5; ++z)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        for (int c = 0; c < 2; ++c) image.setValue(40.0f * c + x + 5.0f * y + 3.0f * z, x, y, z, 0, c);
}

TYPED_TEST(Sampling, GridPointsGiveTheVoxelItself) {
  Image<TypeParam> image;
  makeNumbered(image);
  const int points[][3] = {{0, 0, 0}, {1, 2, 3}, {4, 3, 3}, {2, 1, 1}, {3, 2, 2}};
  for (const auto& p : points) {
    const float expected[2] = {image.getValue(p[0], p[1], p[2], 0, 0), image.getValue(p[0], p[1], p[2], 0, 1)};
    float out[2];
    image.getTrilinear(out, p[0], p[1], p[2]);
    EXPECT_EQ(out[0], expected[0]);
    EXPECT_EQ(out[1], expected[1]);
    EXPECT_EQ(image.getTrilinearValue(p[0], p[1], p[2]), expected[0]);
    const bool isInsideTricubicBox = p[0] >= 1 && p[0] < 4 && p[1] >= 1 && p[1] < 3 && p[2] >= 1 && p[2] < 3;
    if (!isInsideTricubicBox) continue;
    image.getTricubic(out, p[0], p[1], p[2]);
    EXPECT_EQ(out[0], expected[0]);
    EXPECT_EQ(out[1], expected[1]);
    EXPECT_EQ(image.getTricubicValue(p[0], p[1], p[2]), expected[0]);
  }
}

TEST(Trilinear, ReproducesALinearFunctionInsideItsBox) {
  Image<float> image;
  makeNumbered(image);
  const float points[][3] = {{0.5f, 0, 0}, {0.25f, 3.75f, 1.5f}, {4.9f, 3.1f, 3.99f}, {-0.5f, 0.5f, 0.5f}};
  for (const auto& p : points) {
    float out[2];
    image.getTrilinear(out, p[0], p[1], p[2]);
    // -0.5 truncates to 0 and extrapolates along the cell's line
    EXPECT_NEAR(out[0], p[0] + 5 * p[1] + 3 * p[2], 1e-4) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_NEAR(out[1], 40 + p[0] + 5 * p[1] + 3 * p[2], 1e-4);
    EXPECT_EQ(image.getTrilinearValue(p[0], p[1], p[2]), out[0]);
  }
}

TEST(Trilinear, HalfwayBetweenTwoVoxelsWhateverTheOtherCorners) {
  Image<unsigned char> image;
  image.initialize(2, 2, 2, 1, 1);
  for (int i = 0; i < 8; ++i) image.getData()[i] = static_cast<unsigned char>(200 - i);
  image.setValue(10, 0, 0, 0, 0, 0);
  image.setValue(20, 1, 0, 0, 0, 0);
  EXPECT_EQ(image.getTrilinearValue(0.5f, 0, 0), 15.0f);
}

// One voxel of 1 at x = 3 in every row and slice of a 7 x 4 x 4 image: at
// x = i + 0.25 the value is the weight of sample 3 in cell i, so cells 1 to 4
// read the four weights of the kernel from last to first.
TEST(Tricubic, TheKernelWeightsAtAQuarter) {
  Image<float> image;
  image.initialize(7, 4, 4, 1, 1);
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y) image.setValue(1, 3, y, z, 0, 0);
  const float weights[4] = {-0.140625f, 0.890625f, 0.296875f, -0.046875f};
  for (int cell = 1; cell <= 4; ++cell) {
    EXPECT_FLOAT_EQ(image.getTricubicValue(cell + 0.25f, 1, 1), weights[4 - cell]) << cell;
  }
}

TEST(Tricubic, ARampAwayFromHalfwayAndAConstant) {
  Image<float> ramp;
  ramp.initialize(5, 4, 4, 1, 1);
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) ramp.setValue(static_cast<float>(x), x, y, z, 0, 0);
  EXPECT_FLOAT_EQ(ramp.getTricubicValue(1.25f, 1, 1), 1.34375f);
  EXPECT_FLOAT_EQ(ramp.getTricubicValue(1.5f, 1, 1), 1.5f);

  Image<short> constant;
  constant.initialize(4, 4, 4, 1, 1);
  for (int i = 0; i < 64; ++i) constant.getData()[i] = 12;
  EXPECT_FLOAT_EQ(constant.getTricubicValue(1.3f, 1.7f, 1.1f), 12.0f);
}

TEST(Sampling, TheSingleValueFormsGiveChannelZero) {
  Image<float> image;
  image.initialize(4, 4, 4, 1, 3);
  for (int i = 0; i < 4 * 4 * 4 * 3; ++i) image.getData()[i] = static_cast<float>(i % 3) * 10 + 5;
  float out[3];
  image.getTricubic(out, 1.5f, 1.5f, 1.5f);
  EXPECT_FLOAT_EQ(out[0], 5);
  EXPECT_FLOAT_EQ(out[1], 15);
  EXPECT_FLOAT_EQ(out[2], 25);
  EXPECT_EQ(image.getTricubicValue(1.5f, 1.5f, 1.5f), out[0]);
  image.getTrilinear(out, 0.3f, 2.2f, 1.5f);
  EXPECT_FLOAT_EQ(out[2], 25);
  EXPECT_EQ(image.getTrilinearValue(0.3f, 2.2f, 1.5f), out[0]);
}

// Points just outside each box: below it (-1, and 0.99 for tricubic), at its
// last index, NaN and infinities. Each gives zeros, and the asserting form
// stops the program.
struct OutsidePoint {
  float x, y, z;
  bool isOutsideTrilinear;
};

TEST(Sampling, PointsOutsideTheBoxGiveZeros) {
  // 6 x 5 x 5: trilinear needs x < 5, y < 4, z < 4; tricubic 1 <= x < 4 and 1 <= y, z < 3.
  const OutsidePoint points[] = {
      {-1, 1, 1, true},   {1, -1, 1, true},      {1, 1, -1.5f, true},  {5, 1, 1, true},
      {1, 4, 1, true},    {1, 1, 4, true},       {NAN, 1, 1, true},    {1, NAN, 1, true},
      {1, 1, NAN, true},  {INFINITY, 1, 1, true}, {1, -INFINITY, 1, true},
      {0.99f, 1, 1, false}, {4, 1.5f, 1.5f, false}, {1.5f, 3, 1.5f, false}, {1.5f, 1.5f, 3, false},
  };
  Image<int> image;
  makeNumbered(image);
  for (const OutsidePoint& p : points) {
    float out[2] = {-7, -7};
    image.getTricubic(out, p.x, p.y, p.z);
    EXPECT_EQ(out[0], 0.0f) << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(image.getTricubicValue(p.x, p.y, p.z), 0.0f);
    if (p.isOutsideTrilinear) {
      EXPECT_EQ(image.getTrilinearValue(p.x, p.y, p.z), 0.0f) << p.x << " " << p.y << " " << p.z;
    }
  }
}

TEST(SamplingDeathTest, TheTrilinearFormAssertsOutsideItsBox) {
  Image<int> image;
  makeNumbered(image);
  const float points[][3] = {{-1, 1, 1}, {5, 1, 1}, {1, NAN, 1}, {1, 1, 4}};
  for (const auto& p : points) {
    float out[2];
    EXPECT_DEATH(image.getTrilinear(out, p[0], p[1], p[2]),
                 "\\(xx < m_dim\\[0\\]-1\\) && \\(yy < m_dim\\[1\\]-1\\) && \\(zz < m_dim\\[2\\]-1\\)");
  }
}

TEST(Sampling, AnImageOfOneSliceHasNoPointToSample) {
  Image<float> flat;
  flat.initialize(8, 8, 1, 1, 1);
  for (int i = 0; i < 64; ++i) flat.getData()[i] = 1;
  EXPECT_EQ(flat.getTrilinearValue(2, 2, 0), 0.0f);
  EXPECT_EQ(flat.getTricubicValue(2, 2, 0), 0.0f);
}

}  // namespace
