#pragma once
// The per-axis parts of interpolation between voxels.
#include <cstdint>

// The cell of one coordinate: its integer part, truncated toward zero (-0.5
// gives 0 and extrapolates), and the fraction. False unless the samples from
// index - before to index + after all lie inside size; the test is made on the
// float first, so NaN and far-off points never reach the conversion.
inline bool interpolationCell(float coordinate, int64_t size, int before, int after, int64_t& index,
                              float& fraction) {
  if (!(coordinate > -1.0f && static_cast<double>(coordinate) < static_cast<double>(size))) return false;
  index = static_cast<int64_t>(coordinate);
  fraction = coordinate - static_cast<float>(index);
  return index >= before && index + after < size;
}

// The cubic convolution weights (a = -1) of samples i - 1 to i + 2 at
// fraction t; they sum to 1.
inline void cubicWeights(float t, float weight[4]) {
  weight[0] = ((2.0f - t) * t - 1.0f) * t;
  weight[1] = t * t * (t - 2.0f) + 1.0f;
  weight[2] = ((1.0f - t) * t + 1.0f) * t;
  weight[3] = t * t * (t - 1.0f);
}
