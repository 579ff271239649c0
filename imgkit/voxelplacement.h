#pragma once
// Moving whole voxels into a new buffer along a map that sends every axis of
// the source to an axis of the destination, forwards or reversed: mirroring,
// quarter turns and padding are all such maps.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imgkit/refusal.h"
#include "imgkit/valuebuffer.h"

// Where the values of one source axis go.
struct AxisMove {
  int to;           // the destination axis, 0 (x) to 3 (t)
  bool isReversed;  // coordinate i lands at size - 1 - i
};

// The identity map: every axis to itself, forwards.
constexpr AxisMove kUnmoved[4] = {{0, false}, {1, false}, {2, false}, {3, false}};

// The first value of source voxel (x, y, z, t) lands at
// origin + x*step[0] + y*step[1] + z*step[2] + t*step[3] of the destination.
struct VoxelPlacement {
  int64_t origin = 0;
  int64_t step[4] = {0, 0, 0, 0};
};

// The placement of a source of sizes dim in a destination of sizes destDim
// laid out like every image (channels per voxel alike, x fastest).
VoxelPlacement placeVoxels(const int dim[4], const int destDim[4], int channels, const AxisMove moves[4]);

// A new buffer of count values holding every voxel of values (sizes dim) at
// its placed offset, zeros wherever no voxel lands. Null after an error line
// when the buffer cannot be had.
template <typename T>
T* placedCopy(const char* operation, const T* values, const int dim[4], int channels, int64_t count,
              const VoxelPlacement& placement) {
  T* moved = allocateValues<T>(count);
  if (!moved) {
    reportRefusal(operation, kNoMemory);
    return nullptr;
  }
  const int64_t rowValues = static_cast<int64_t>(dim[0]) * channels;
  if (count > rowValues * dim[1] * dim[2] * dim[3]) std::memset(moved, 0, static_cast<size_t>(count) * sizeof(T));
  const T* from = values;
  for (int64_t t = 0; t < dim[3]; ++t) {
    for (int64_t z = 0; z < dim[2]; ++z) {
      for (int64_t y = 0; y < dim[1]; ++y, from += rowValues) {
        T* row = moved + (placement.origin + t * placement.step[3] + z * placement.step[2] + y * placement.step[1]);
        if (placement.step[0] == channels) {
          std::memcpy(row, from, static_cast<size_t>(rowValues) * sizeof(T));
          continue;
        }
        for (int64_t x = 0; x < dim[0]; ++x) std::copy_n(from + x * channels, channels, row + x * placement.step[0]);
      }
    }
  }
  return moved;
}
