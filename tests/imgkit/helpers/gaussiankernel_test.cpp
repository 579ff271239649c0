// One normalised quadrant of a Gaussian, peak at entry 0.
#include "imgkit/helpers/gaussiankernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The function hands over an array that the caller must free; the unique_ptr does so with
// delete[], and a null result stays null.
std::unique_ptr<float[]> kernel(int rows, int columns, float sigma) {
  return std::unique_ptr<float[]>(imgkit::gaussianKernel(rows, columns, sigma));
}

// The weights are divided by the sum of the entries returned, not by that of a full kernel. So a 1
// x 1 kernel is 1 whatever sigma is, and for 2 x 2 with sigma 1 the total is about 2.581 and the
// peak about 0.387.
TEST(GaussianKernel, IsOneQuadrantThatSumsToOne) {
  EXPECT_EQ(kernel(1, 1, 3.0f)[0], 1.0f);
  const auto k = kernel(2, 2, 1.0f);
  const float total = 1 + 2 * std::exp(-0.5f) + std::exp(-1.0f);
  EXPECT_FLOAT_EQ(k[0], 1 / total);
  EXPECT_FLOAT_EQ(k[1], std::exp(-0.5f) / total);
  EXPECT_FLOAT_EQ(k[2], std::exp(-0.5f) / total);
  EXPECT_FLOAT_EQ(k[3], std::exp(-1.0f) / total);

  struct Case {
    int rows, columns;
    float sigma;
  };
  // Rows and columns differ in every case, so exchanging them would show.
  for (const Case& c : {Case{3, 5, 1.5f}, Case{7, 2, 0.7f}, Case{1, 9, 4.0f}}) {
    const auto wide = kernel(c.rows, c.columns, c.sigma);
    float sum = 0;
    for (int n = 0; n < c.rows * c.columns; ++n) {
      sum += wide[n];
      EXPECT_LE(wide[n], wide[0]);
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // Row by row: entry (1, 0) lies one row down, after the first row.
    if (c.rows > 1) {
      // The ratio cancels the normalisation and leaves the bare weight at distance 1, about 0.80
      // for sigma 1.5.
      EXPECT_FLOAT_EQ(wide[c.columns] / wide[0], std::exp(-1 / (2 * c.sigma * c.sigma)));
    }
  }
}

// A zero or negative count on either side gives null, so callers have to test the result before
// they index it.
TEST(GaussianKernel, NoSizeNoKernel) {
  EXPECT_EQ(kernel(0, 3, 1.0f), nullptr);
  EXPECT_EQ(kernel(3, -1, 1.0f), nullptr);
}

}  // namespace
