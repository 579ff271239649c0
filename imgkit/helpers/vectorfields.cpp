/*
 * Derives vector fields by differencing neighbouring values and evens them out with a windowed
 * mean. The 2D functions share one layout, pairs with row length W, so smoothField can work on
 * what sobelField wrote. The 3D gradient instead writes packed triples, x fastest.
 */
#include "imgkit/helpers/vectorfields.h"

#include "imgkit/filters/filterkernels.h"

#include <algorithm>

namespace imgkit {

void sobelField(const float* values, float* field, int W, int H, bool half) {
  const int f = half ? 2 : 1;
  const int regionWidth = W / f;
  const int regionHeight = H / f;
  const TapList stored = squareKernelTaps(kGradientKernel2D, 3, false);
  const TapList transposed = squareKernelTaps(kGradientKernel2D, 3, true);
  const auto sumAt = [&](const TapList& taps, int x, int y) {
    float sum = 0.0f;
    // Rows count from 0, so tap.row - 1 centres the kernel on y; dx is added to x as it is.
    for (const KernelTap& tap : taps) sum += tap.weight * values[(x + tap.dx) + static_cast<long long>(W) * (y + tap.row - 1)];
    return sum;
  };
  for (int y = 0; y < regionHeight; ++y) {
    for (int x = 0; x < regionWidth; ++x) {
      float* pair = field + 2 * (x + static_cast<long long>(W) * y);
      // Edge pixels must skip sumAt, whose 3 x 3 reach could leave the array.
      const bool isEdge = x == 0 || y == 0 || x == regionWidth - 1 || y == regionHeight - 1;
      pair[0] = isEdge ? 0.0f : sumAt(stored, x, y) / 9.0f;
      pair[1] = isEdge ? 0.0f : sumAt(transposed, x, y) / 9.0f;
    }
  }
}

void gradientField3D(const ImageBase* image, float* out) {
  const int W = image->getDimX(), H = image->getDimY(), D = image->getDimZ();
  const auto v = [&](int x, int y, int z) {
    // getValue checks only the offset, so x = W would read the next row's first voxel. A lone row
    // 5, 7, 10 gives x differences 7, 5, -7.
    const bool isInside = x >= 0 && x < W && y >= 0 && y < H && z >= 0 && z < D;
    return isInside ? image->getValue(x, y, z, 0, 0) : 0.0f;
  };
  for (int z = 0; z < D; ++z) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        *out++ = v(x + 1, y, z) - v(x - 1, y, z);
        *out++ = v(x, y + 1, z) - v(x, y - 1, z);
        *out++ = v(x, y, z + 1) - v(x, y, z - 1);
      }
    }
  }
}

void smoothField(float* field, int W, int H) {
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      float sum[2] = {0.0f, 0.0f};
      int count = 0;
      for (int wy = std::max(0, y - 2); wy <= std::min(H - 1, y + 2); ++wy) {
        for (int wx = std::max(0, x - 2); wx <= std::min(W - 1, x + 2); ++wx) {
          const float* pair = field + 2 * (wx + static_cast<long long>(W) * wy);
          sum[0] += pair[0];
          sum[1] += pair[1];
          ++count;
        }
      }
      float* pair = field + 2 * (x + static_cast<long long>(W) * y);
      // Overwriting here feeds later windows: a single row 0, 3, 6 becomes 3, 4, 13/3.
      pair[0] = sum[0] / count;
      pair[1] = sum[1] / count;
    }
  }
}

}  // namespace imgkit
