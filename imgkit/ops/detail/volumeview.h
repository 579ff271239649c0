#pragma once
#include "imgkit/image/image.h"

#include <cstdint>

// The first volume (t = 0) of an image as typed values and 64-bit strides,
// for loops that read it value by value without the virtual interface. No
// values while the image has no buffer.
template <typename T>
struct VolumeView {
  explicit VolumeView(const Image<T>& image)
      : values(image.getData()),
        dim{image.getDim(0), image.getDim(1), image.getDim(2)},
        channels(image.getChannels()),
        stride(dim[0] * channels),
        sliceSize(dim[1] * stride) {}

  // The first value of voxel (x, y, z).
  const T* voxel(int64_t x, int64_t y, int64_t z) const { return values + x * channels + y * stride + z * sliceSize; }

  const T* values;
  int64_t dim[3];
  int channels;
  int64_t stride;
  int64_t sliceSize;
};
