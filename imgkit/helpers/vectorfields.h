#pragma once
#include "imgkit/image/imagebase.h"

// Vector fields: W x H pairs of floats (first, second component), row by
// row; pair (x, y) is entry x + W y.
namespace imgkit {

// The field of the 3 x 3 gradient kernel over a W x H float array: pair
// (S1 / 9, S2 / 9), S1 the kernel as stored (differences along y), S2 its
// transpose (along x); the region's edge gets (0, 0). Half: only the top-left
// W/2 x H/2 quarter, differentiated at full resolution, with row length W.
void sobelField(const float* values, float* field, int W, int H, bool half);

// Three floats per voxel of the image's first volume: the unhalved central
// differences of channel 0 along x, y and z; a neighbour outside counts as 0.
void gradientField3D(const ImageBase* image, float* out);

// Each pair becomes the mean of the pairs of its 5 x 5 window that lie in the
// field, in row order and in place: later windows already see the smoothed
// pairs above and to the left.
void smoothField(float* field, int W, int H);

}  // namespace imgkit
