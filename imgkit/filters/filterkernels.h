#pragma once
#include <vector>

// The built-in derivative kernels, in storage order: the 3 x 3 one row by row,
// the 3 x 3 x 3 one plane by plane. With them the filters give unnormalised,
// negated central differences.
extern const float kGradientKernel2D[9];
extern const float kGradientKernel3D[27];

// One non-zero kernel entry as the row loops apply it:
// out[x] += weight * rows[row][x + dx].
struct KernelTap {
  float weight;
  int row;
  int dx;
};

// The taps in kernel storage order, so that every sum keeps the order in which
// the kernel lists its entries. Entries that are exactly 0 are left out.
using TapList = std::vector<KernelTap>;

// A size x size kernel laid unmirrored over rows y - r .. y + r (row index 0
// is y - r), r = (size - 1) / 2. Transposed, entry (row l, column m) is laid
// at row offset m and column offset l.
TapList squareKernelTaps(const float* kernel, int size, bool isTransposed);

// Which image axis each kernel axis of the 3 x 3 x 3 kernel runs along. Its
// offsets are p (entry mod 3), q (entry mod 9 / 3) and r (entry / 9); the
// kernel as stored lays p along x, q along y and r along z.
enum class CubeAxis { X, Y, Z };

// The 3 x 3 x 3 kernel with its r axis laid along the given image axis (the
// derivative along that axis): along z as stored, along y with y and z
// exchanged, along x with x and z exchanged. Row index (dy + 1) + 3 (dz + 1).
TapList cubeKernelTaps(const float* kernel, CubeAxis derivativeAxis);
