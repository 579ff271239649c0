#pragma once
// Moving whole voxels into a new buffer along a map that sends every axis of
// the source to an axis of the destination, forwards or reversed: mirroring,
// quarter turns and padding are all such maps.
#include "imgkit/ops/detail/channelcount.h"
#include "imgkit/ops/detail/refusal.h"
#include "imgkit/ops/detail/valuebuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Copies every voxel of values (sizes dim) to its placed offset in moved,
// row by row: for maps that keep x on the destination's x, where each row
// lands as one run, forwards or reversed.
template <int kChannels, typename T>
void copyRows(const T* values, const int dim[4], int runtimeChannels, const VoxelPlacement& placement, T* moved) {
  const int channels = channelCount<kChannels>(runtimeChannels);
  const int64_t rowValues = static_cast<int64_t>(dim[0]) * channels;
  const T* from = values;
  for (int64_t t = 0; t < dim[3]; ++t) {
    for (int64_t z = 0; z < dim[2]; ++z) {
      for (int64_t y = 0; y < dim[1]; ++y, from += rowValues) {
        T* to = moved + (placement.origin + t * placement.step[3] + z * placement.step[2] + y * placement.step[1]);
        if (placement.step[0] > 0) {
          std::memcpy(to, from, static_cast<size_t>(rowValues) * sizeof(T));
          continue;
        }
        for (int64_t x = 0; x < dim[0]; ++x, to -= channels) {
          for (int c = 0; c < channels; ++c) to[c] = from[x * channels + c];
        }
      }
    }
  }
}

// The same for maps that send x elsewhere (quarter turns about y and z):
// a row would scatter over as many cache lines and pages as it has voxels,
// so the copy goes in cubes of kTile voxels a side, whose source rows and
// destination runs both stay in cache.
template <int kChannels, typename T>
void copyTiles(const T* values, const int dim[4], int runtimeChannels, const VoxelPlacement& placement, T* moved) {
  constexpr int64_t kTile = 16;
  const int channels = channelCount<kChannels>(runtimeChannels);
  const int64_t stride = static_cast<int64_t>(dim[0]) * channels;
  const int64_t sliceSize = stride * dim[1];
  const int64_t frameSize = sliceSize * dim[2];
  for (int64_t t = 0; t < dim[3]; ++t) {
    for (int64_t z0 = 0; z0 < dim[2]; z0 += kTile) {
      for (int64_t y0 = 0; y0 < dim[1]; y0 += kTile) {
        for (int64_t x0 = 0; x0 < dim[0]; x0 += kTile) {
          const int64_t xEnd = std::min<int64_t>(x0 + kTile, dim[0]);
          for (int64_t z = z0; z < std::min<int64_t>(z0 + kTile, dim[2]); ++z) {
            for (int64_t y = y0; y < std::min<int64_t>(y0 + kTile, dim[1]); ++y) {
              const T* from = values + t * frameSize + z * sliceSize + y * stride + x0 * channels;
              T* to = moved + (placement.origin + t * placement.step[3] + z * placement.step[2] +
                               y * placement.step[1] + x0 * placement.step[0]);
              for (int64_t x = x0; x < xEnd; ++x, from += channels, to += placement.step[0]) {
                for (int c = 0; c < channels; ++c) to[c] = from[c];
              }
            }
          }
        }
      }
    }
  }
}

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
  const int64_t copied = static_cast<int64_t>(dim[0]) * channels * dim[1] * dim[2] * dim[3];
  if (count > copied) std::memset(moved, 0, static_cast<size_t>(count) * sizeof(T));
  const bool keepsRows = placement.step[0] == channels || placement.step[0] == -channels;
  withChannelCount(channels, [&](auto fixed) {
    constexpr int kChannels = decltype(fixed)::value;
    if (keepsRows) {
      copyRows<kChannels>(values, dim, channels, placement, moved);
    } else {
      copyTiles<kChannels>(values, dim, channels, placement, moved);
    }
  });
  return moved;
}
