#pragma once

namespace imgkit {

// A new array (the caller frees it with delete[]) of rows x columns floats,
// row by row: entry (i, j) is exp(-(i^2 + j^2) / (2 sigma^2)), all divided by
// their sum. One quadrant of a Gaussian with its peak at entry 0, not
// centred: a centring filter shifts what it blurs. Null for a size below 1.
float* gaussianKernel(int rows, int columns, float sigma);

}  // namespace imgkit
