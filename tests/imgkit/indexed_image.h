#pragma once
#include "tests/imgkit/image_probe.h"

// A small 4D image whose every value is its own index in the layout, so each
// value names the voxel and channel it started at: 4 x 3 x 2 voxels in 2
// volumes with 2 channels, 96 values, which every element type holds. No two
// sizes are equal, so a swapped size or stride shows.
constexpr int kIndexedDim[4] = {4, 3, 2, 2};
constexpr int kIndexedChannels = 2;

constexpr int indexedCode(int x, int y, int z, int t, int c) {
  return c + kIndexedChannels * (x + kIndexedDim[0] * (y + kIndexedDim[1] * (z + kIndexedDim[2] * t)));
}

template <typename T>
void makeIndexed(Image<T>& image) {
  image.initialize(kIndexedDim[0], kIndexedDim[1], kIndexedDim[2], kIndexedDim[3], kIndexedChannels);
  for (int i = 0; i < indexedCode(0, 0, 0, kIndexedDim[3], 0); ++i) image.getData()[i] = static_cast<T>(i);
}

// Calls check(x, y, z, t, c) for every value of the indexed image.
template <typename Check>
void forEachIndexedValue(Check check) {
  for (int t = 0; t < kIndexedDim[3]; ++t)
    for (int z = 0; z < kIndexedDim[2]; ++z)
      for (int y = 0; y < kIndexedDim[1]; ++y)
        for (int x = 0; x < kIndexedDim[0]; ++x)
          for (int c = 0; c < kIndexedChannels; ++c) check(x, y, z, t, c);
}

// The column of an element type in tables that give one expected value per
// type, in the order of ElementTypes.
template <typename T> constexpr int typeColumn();
template <> constexpr int typeColumn<signed char>() { return 0; }
template <> constexpr int typeColumn<unsigned char>() { return 1; }
template <> constexpr int typeColumn<short>() { return 2; }
template <> constexpr int typeColumn<unsigned short>() { return 3; }
template <> constexpr int typeColumn<int>() { return 4; }
template <> constexpr int typeColumn<unsigned int>() { return 5; }
template <> constexpr int typeColumn<float>() { return 6; }
template <> constexpr int typeColumn<double>() { return 7; }
