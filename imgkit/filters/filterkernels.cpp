/*
 * Flattens kernels into lists of weight, row index and x offset, so transposing a kernel or
 * turning it to another axis changes only the taps and not the loop that applies them.
 */
#include "imgkit/filters/filterkernels.h"

const float kGradientKernel2D[9] = {1, 2, 1, 0, 0, 0, -1, -2, -1};

const float kGradientKernel3D[27] = {
    1,  1,  1,  1,  2,  1,  1,  1,  1,   //
    0,  0,  0,  0,  0,  0,  0,  0,  0,   //
    -1, -1, -1, -1, -2, -1, -1, -1, -1,  //
};

TapList squareKernelTaps(const float* kernel, int size, bool isTransposed) {
  const int r = (size - 1) / 2;
  TapList taps;
  for (int l = 0; l < size; ++l) {
    for (int m = 0; m < size; ++m) {
      const float weight = kernel[l * size + m];
      if (weight == 0.0f) continue;
      // For size 3, entry l = 0, m = 2 becomes row 0, dx 1, or transposed row 2, dx -1.
      taps.push_back(isTransposed ? KernelTap{weight, m, l - r} : KernelTap{weight, l, m - r});
    }
  }
  return taps;
}

TapList cubeKernelTaps(const float* kernel, CubeAxis derivativeAxis) {
  TapList taps;
  for (int n = 0; n < 27; ++n) {
    if (kernel[n] == 0.0f) continue;
    const int p = n % 3 - 1;
    const int q = (n % 9) / 3 - 1;
    const int r = n / 9 - 1;
    int dx = p, dy = q, dz = r;
    if (derivativeAxis == CubeAxis::X) {
      dx = r;
      dz = p;
    } else if (derivativeAxis == CubeAxis::Y) {
      dy = r;
      dz = q;
    }
    // Entry 5 has p = 1, q = 0, r = -1: along X that gives dx -1, dy 0, dz 1, so row 7.
    taps.push_back({kernel[n], (dy + 1) + 3 * (dz + 1), dx});
  }
  return taps;
}
