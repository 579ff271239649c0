/*
 * Fills one quadrant of a Gaussian, peak first, summing the weights on the way so that a second
 * pass can divide them to a total of 1.
 */
#include "imgkit/helpers/gaussiankernel.h"

#include <cmath>
#include <cstdint>

namespace imgkit {

float* gaussianKernel(int rows, int columns, float sigma) {
  if (rows < 1 || columns < 1) return nullptr;
  const int64_t count = static_cast<int64_t>(rows) * columns;
  float* kernel = new float[static_cast<std::size_t>(count)];
  const float twoSigmaSquared = 2.0f * sigma * sigma;
  float sum = 0.0f;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const float weight = std::exp(-static_cast<float>(i * i + j * j) / twoSigmaSquared);
      kernel[static_cast<int64_t>(i) * columns + j] = weight;
      sum += weight;
    }
  }
  // With 1 x 2 entries and sigma 1, the weights 1 and 0.607 become 0.622 and 0.378.
  for (int64_t n = 0; n < count; ++n) kernel[n] /= sum;
  return kernel;
}

}  // namespace imgkit
