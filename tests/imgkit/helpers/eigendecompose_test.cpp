// Eigenvalues and vectors of 2 x 2 tensor images.
#include "imgkit/helpers/eigendecompose.h"
#include "tests/imgkit/filled_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The symmetric matrix with rows (a, b) and (b, c), stored in an image as channels 0, 1 and 2.
struct Tensor {
  float a, b, c;
};

// Result for one voxel: both eigenvalues and the two vector outputs, v1 being the one tested
// against the larger eigenvalue.
struct Decomposition {
  float larger, smaller;
  float v1[2], v2[2];
};

// Runs the image function on a single voxel. The three outputs must already have the size of the
// tensor image and two channels; in the value image channel 0 is the larger eigenvalue and channel
// 1 the smaller.
Decomposition decompose(Tensor t) {
  const auto tensor = filledImage(kTypeFloat, 1, 1, 1, 3, [&](int, int, int, int ch) {
    return ch == 0 ? t.a : ch == 1 ? t.b : t.c;
  });
  Image<float> values, vector1, vector2;
  for (Image<float>* image : {&values, &vector1, &vector2}) image->initialize(1, 1, 1, 1, 2);
  imgkit::eigenDecompose(tensor.get(), &values, &vector1, &vector2);
  const auto at = [](const Image<float>& image, int c) { return image.getValue(0, 0, 0, 0, c); };
  return {at(values, 0), at(values, 1), {at(vector1, 0), at(vector1, 1)}, {at(vector2, 0), at(vector2, 1)}};
}

TEST(EigenDecompose, GivesTheEigenvaluesLargerFirstAndTheVectorsAsDefined) {
  // Component of a unit vector along the diagonal, about 0.7071.
  const float h = std::sqrt(0.5f);
  struct Case {
    Tensor t;
    Decomposition expected;
  };
  // The eigenvalues are the mean of a and c plus and minus r, the root of ((a - c) / 2)^2 + b^2.
  // For (2, 1, 2) the mean is 2 and r is 1, giving 3 and 1. In the last row b^2 is 1e-10, too
  // small to change 1 in a float, so r stays 1.
  const Case cases[] = {
      {{3, 0, 1}, {3, 1, {-1, 0}, {0, -1}}},
      {{1, 0, 3}, {3, 1, {0, 0}, {0, 0}}},  // c >= a on the diagonal: known (0, 0)
      {{2, 1, 2}, {3, 1, {-h, -h}, {-h, -h}}},
      {{0, 0, 0}, {0, 0, {0, 0}, {0, 0}}},
      // b too small to move r off |d|: e = (0, -1), and its mirror has no ratio.
      {{1, 1e-5f, 3}, {3, 1, {0, -1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t.a << " " << c.t.b << " " << c.t.c);
    const Decomposition d = decompose(c.t);
    EXPECT_FLOAT_EQ(d.larger, c.expected.larger);
    EXPECT_FLOAT_EQ(d.smaller, c.expected.smaller);
    // A NaN would fail these comparisons, so the expected zero vectors also show that no division
    // by zero reaches the output.
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(d.v1[i], c.expected.v1[i], 1e-6f) << i;
      EXPECT_NEAR(d.v2[i], c.expected.v2[i], 1e-6f) << i;
    }
  }
}

// A e = lambda e for the first vector of any tensor with b != 0.
TEST(EigenDecompose, TheFirstVectorBelongsToTheLargerEigenvalue) {
  // The tensors cover a = c, a > c and a < c, with b of both signs.
  const Tensor tensors[] = {{2, 1, 2}, {5, -2, 1}, {-3, 4, 0.5f}, {1, 0.25f, 7}};
  for (const Tensor& t : tensors) {
    const Decomposition d = decompose(t);
    // The two rows of A e = lambda e, one check for each component.
    EXPECT_NEAR(t.a * d.v1[0] + t.b * d.v1[1], d.larger * d.v1[0], 1e-5f);
    EXPECT_NEAR(t.b * d.v1[0] + t.c * d.v1[1], d.larger * d.v1[1], 1e-5f);
    // Without this check a zero vector would pass both equations above.
    EXPECT_NEAR(std::hypot(d.v1[0], d.v1[1]), 1.0f, 1e-6f);
    EXPECT_GE(d.larger, d.smaller);
  }
}

// With b = 0 the eigenvalues are a and c themselves: a = x + 3 y runs from 0 to 5 and c is -1. The
// input holds doubles, and null vector outputs are simply left out.
TEST(EigenDecompose, WalksEveryVoxelAndComputesTheRanges) {
  const auto tensor = filledImage(kTypeDouble, 3, 2, 1, 3, [](int x, int y, int, int c) {
    return c == 1 ? 0.0f : c == 0 ? float(x + 3 * y) : -1.0f;
  });
  Image<float> values;
  values.initialize(3, 2, 1, 1, 2);
  imgkit::eigenDecompose(tensor.get(), &values, nullptr, nullptr);
  EXPECT_EQ(values.getValue(2, 1, 0, 0, 0), 5.0f);
  EXPECT_EQ(values.getValue(2, 1, 0, 0, 1), -1.0f);
  // The range spans both channels: channel 0 alone has no value below 0, and channel 1 alone holds
  // nothing but -1.
  EXPECT_EQ(values.getMin(0), -1.0f);
  EXPECT_EQ(values.getMax(1), 5.0f);
}

// A two-channel image is no tensor, so the call returns with the output still at the zeros that
// initialize left.
TEST(EigenDecompose, IgnoresOtherTensorsAndOutputsWithoutValues) {
  const auto pairs = filledImage(kTypeFloat, 2, 2, 1, 2, [](int, int, int, int) { return 1.0f; });
  Image<float> values;
  values.initialize(2, 2, 1, 1, 2);
  imgkit::eigenDecompose(pairs.get(), &values, nullptr, nullptr);
  EXPECT_EQ(values.getValue(0, 0, 0, 0, 0), 0.0f);

  const auto tensor = filledImage(kTypeFloat, 2, 2, 1, 3, [](int, int, int, int) { return 1.0f; });
  // Vector images without a buffer are passed over while the eigenvalues are still written: a = b
  // = c = 1 gives 2 and 0.
  Image<float> empty1, empty2;
  imgkit::eigenDecompose(tensor.get(), &values, &empty1, &empty2);
  EXPECT_EQ(values.getValue(1, 1, 0, 0, 0), 2.0f);
}

}  // namespace
