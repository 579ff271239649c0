/*
 * Turns an axis map into an origin and signed steps, so placing a voxel takes only multiplications
 * and additions.
 */
#include "imgkit/ops/detail/voxelplacement.h"

VoxelPlacement placeVoxels(const int dim[4], const int destDim[4], int channels, const AxisMove moves[4]) {
  int64_t destStep[4] = {channels, 0, 0, 0};
  for (int axis = 1; axis < 4; ++axis) destStep[axis] = destStep[axis - 1] * destDim[axis - 1];

  VoxelPlacement placement;
  for (int axis = 0; axis < 4; ++axis) {
    const int64_t step = destStep[moves[axis].to];
    if (moves[axis].isReversed) {
      // With size 4 and step 3 the origin moves by 9, so coordinate 3 lands at offset 0.
      placement.origin += (static_cast<int64_t>(dim[axis]) - 1) * step;
      placement.step[axis] = -step;
    } else {
      placement.step[axis] = step;
    }
  }
  return placement;
}
