#pragma once
#include "imgkit/image/imagebase.h"

namespace imgkit {

// The eigen-analysis of a three-channel image of symmetric 2 x 2 matrices
// [[a, b], [b, c]] stored as (a, b, c), such as hessian2D's result, voxel by
// voxel through the cursors. values gets the two eigenvalues, the larger
// first; vector1 (when given) the unit eigenvector ((-d - r) / 2, -b) of the
// larger one (d = a - c, r = sqrt(d^2 + 4 b^2)), and vector2 (when vector1
// is given too) that vector mirrored about the diagonal, (e.y, e.x). That
// mirror is perpendicular to vector1 only on the axes, and vector1 is (0, 0)
// for a diagonal matrix with c >= a; both are kept as they are known. A
// vector that cannot be normalised is written as (0, 0). Each output needs
// two values per tensor voxel; their ranges are computed at the end. A tensor
// without exactly three channels is ignored.
void eigenDecompose(ImageBase* tensor, ImageBase* values, ImageBase* vector1, ImageBase* vector2);

}  // namespace imgkit
