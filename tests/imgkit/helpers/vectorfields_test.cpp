// Vector fields from float arrays and images, and their in-place smoothing.
#include "imgkit/helpers/fieldimage.h"
#include "imgkit/helpers/vectorfields.h"
#include "tests/imgkit/filled_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using imgkit::gradientField3D;
using imgkit::smoothField;
using imgkit::sobelField;

// Each pair holds the slope along y first and along x second. The weights 1, 2, 1 times a
// difference of 2 give 8 for a unit ramp, divided by 9, and the sign is negative for rising
// values. So a = 2, b = -3 gives 24/9 and -16/9.
TEST(SobelField, RampsGiveMinusEightNinthsAlongTheirAxisAndZeroOnTheEdge) {
  struct Case {
    float a, b;  // value = a x + b y
    float first, second;
  };
  const Case cases[] = {{1, 0, 0, -8.0f / 9}, {0, 1, -8.0f / 9, 0}, {2, -3, 24.0f / 9, -16.0f / 9}};
  const int W = 6, H = 5;
  for (const Case& c : cases) {
    std::vector<float> values(W * H);
    for (int i = 0; i < W * H; ++i) values[i] = c.a * (i % W) + c.b * (i / W);
    // Filled with 99 so that the zeros on the edge must have been written by the function.
    std::vector<float> field(2 * W * H, 99.0f);
    sobelField(values.data(), field.data(), W, H, false);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const bool isEdge = x == 0 || y == 0 || x == W - 1 || y == H - 1;
        EXPECT_FLOAT_EQ(field[2 * (x + W * y)], isEdge ? 0 : c.first) << x << "," << y;
        EXPECT_FLOAT_EQ(field[2 * (x + W * y) + 1], isEdge ? 0 : c.second) << x << "," << y;
      }
    }
  }
}

// For 10 x 8 values the quarter is 5 x 4. It has an edge of zeros of its own, even at x = 4 and y
// = 3 where the values go on, and everything beyond it is left as it was.
TEST(SobelField, HalfModeFillsTheTopLeftQuarterAtFullResolution) {
  const int W = 10, H = 8;
  std::vector<float> values(W * H);
  for (int i = 0; i < W * H; ++i) values[i] = static_cast<float>(i % W);
  std::vector<float> field(2 * W * H, 99.0f);
  sobelField(values.data(), field.data(), W, H, true);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const float* pair = &field[2 * (x + W * y)];
      if (x >= 5 || y >= 4) {
        EXPECT_EQ(pair[0], 99.0f) << x << "," << y;
      } else if (x == 0 || y == 0 || x == 4 || y == 3) {
        EXPECT_EQ(pair[1], 0.0f) << x << "," << y;
      } else {
        EXPECT_FLOAT_EQ(pair[1], -8.0f / 9) << x << "," << y;  // the full-resolution slope
      }
    }
  }
}

// Each voxel gets three floats: the next value minus the previous one along x, y and z, without
// dividing by 2. Neighbours outside the image count as 0, so the border shows large steps.
TEST(GradientField3D, UnhalvedCentralDifferencesWithZeroOutside) {
  // v = 1 + x + 10 y + 100 z on 3 x 2 x 2.
  const auto image = filledImage(kTypeShort, 3, 2, 2, 1,
                                 [](int x, int y, int z, int) { return 1.0f + x + 10 * y + 100 * z; });
  std::vector<float> out(3 * 12);
  gradientField3D(image.get(), out.data());
  // The expected image, including the zeros around it. The added 1 keeps every inner value above
  // 0, so no voxel can be mistaken for the outside.
  const auto v = [](int x, int y, int z) {
    const bool isInside = x >= 0 && x < 3 && y >= 0 && y < 2 && z >= 0 && z < 2;
    return isInside ? 1.0f + x + 10 * y + 100 * z : 0.0f;
  };
  for (int i = 0; i < 12; ++i) {
    // Splits the index with x running fastest: i = 10 is x = 1, y = 1, z = 1.
    const int x = i % 3, y = i / 3 % 2, z = i / 6;
    EXPECT_EQ(out[3 * i], v(x + 1, y, z) - v(x - 1, y, z)) << i;
    EXPECT_EQ(out[3 * i + 1], v(x, y + 1, z) - v(x, y - 1, z)) << i;
    EXPECT_EQ(out[3 * i + 2], v(x, y, z + 1) - v(x, y, z - 1)) << i;
  }
  EXPECT_EQ(out[3 * 1], 2.0f);      // (1, 0, 0): 3 - 1
  EXPECT_EQ(out[3 * 0], 2.0f);      // (0, 0, 0): the inner neighbour alone
  EXPECT_EQ(out[3 * 2], -2.0f);     // (2, 0, 0): its negative
  // The z part at (0, 0, 0) is v(0, 0, 1) = 101 minus 0 for the missing neighbour.
  EXPECT_EQ(out[3 * 0 + 2], 101.0f);
}

// A single pair has no neighbours to mix with, and the mean of equal small whole numbers is exact,
// so both fields can be compared for equality.
TEST(SmoothField, TinyAndConstantFieldsStayAsTheyAre) {
  std::vector<float> one = {3.5f, -2.0f};
  smoothField(one.data(), 1, 1);
  EXPECT_EQ(one, (std::vector<float>{3.5f, -2.0f}));
  std::vector<float> constant(2 * 7 * 6);
  for (std::size_t i = 0; i < constant.size(); ++i) constant[i] = i % 2 ? 4.0f : -1.0f;
  const std::vector<float> before = constant;
  smoothField(constant.data(), 7, 6);
  EXPECT_EQ(constant, before);
}

// Three pairs in a row: each mean sees the pairs already smoothed to its
// left, so the results differ from a smoothing of the original field.
TEST(SmoothField, EachMeanSeesThePairsSmoothedBeforeIt) {
  std::vector<float> field = {3, 0, 0, 0, 0, 6};
  smoothField(field.data(), 3, 1);
  // Traced: the first pair is the mean of all three, (3 / 3, 6 / 3) = (1, 2). The second uses it:
  // (1 / 3, (2 + 6) / 3). The third uses both: (1 + 1/3) / 3 = 4/9 and (2 + 8/3 + 6) / 3 = 32/9.
  // The order of the walk is thus part of the result, and a separate output buffer would change
  // it.
  const float expected[6] = {1, 2, 1.0f / 3, 8.0f / 3, 4.0f / 9, 32.0f / 9};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(field[i], expected[i]) << i;
}

TEST(SmoothImageField, SmoothsTheFieldOfAFieldImageAndLeavesOtherImagesAlone) {
  FieldImage image;
  image.initialize(3, 1, 1, 1, 1);
  // The pointer leads to the image's own field, so what is copied there is what smoothImageField
  // later works on.
  float* field = imgkit::getFieldData(&image);
  ASSERT_NE(field, nullptr);
  const float start[6] = {3, 0, 0, 0, 0, 6};
  std::copy(start, start + 6, field);
  imgkit::smoothImageField(&image);
  EXPECT_FLOAT_EQ(field[5], 32.0f / 9);

  // An ordinary image has no field, which getFieldData reports as null; the smoothing has to
  // accept that.
  Image<float> plain;
  plain.initialize(3, 1, 1, 1, 1);
  EXPECT_EQ(imgkit::getFieldData(&plain), nullptr);
  imgkit::smoothImageField(&plain);  // nothing to smooth
}

}  // namespace
