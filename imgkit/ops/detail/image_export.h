#pragma once
// Image<T>: the first volume, or one slice of one channel, as 8- or 16-bit
// texture data in a buffer the caller owns. Included only by image.cpp.
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/refusal.h"
#include "imgkit/ops/detail/valuebuffer.h"
#include "imgkit/ops/detail/volumeview.h"
#include "imgkit/ops/poweroftwo.h"
#include "imgkit/ops/texturelevel.h"

#include <algorithm>
#include <new>

// An export's size along one axis: the image's own, or with pow2 its power
// of two (-1 beyond 2^30).
inline int64_t exportSize(int size, bool pow2) { return pow2 ? nextPowerOfTwo(size) : size; }

// A caller's buffer, or else a new zeroed one of entries values; null after
// an error line when there is none to be had.
template <typename Out>
Out* exportBuffer(const char* operation, Out* buffer, int64_t entries) {
  if (entries < 0) {
    reportRefusal(operation, kTooLarge);
    return nullptr;
  }
  if (!buffer) buffer = new (std::nothrow) Out[static_cast<size_t>(entries)]();
  if (!buffer) reportRefusal(operation, kNoMemory);
  return buffer;
}

// Every channel of the first volume, interleaved like the image, rows padded
// to w and slices to h rows, everything past the image 0. One channel at a
// time, so the scaling of its range stays in registers.
template <typename T, typename Out>
Out* textureOf(const char* operation, const Image<T>& image, Out* buffer, bool pow2, double scale) {
  const VolumeView<T> volume(image);
  if (!volume.values) {
    reportRefusal(operation, missingValuesReason(volume.channels));
    return nullptr;
  }
  const int64_t w = exportSize(volume.dim[0], pow2);
  const int64_t h = exportSize(volume.dim[1], pow2);
  const int64_t d = exportSize(volume.dim[2], pow2);
  const int64_t entries = countWithinInt({w, h, d, volume.channels});
  buffer = exportBuffer(operation, buffer, entries);
  if (!buffer) return nullptr;
  std::fill_n(buffer, entries, Out{0});

  const int channels = volume.channels;
  for (int m = 0; m < channels; ++m) {
    const TextureLevels levels(image.getMin(m), image.getMax(m), scale);
    if (levels.isConstant()) continue;  // zeros already
    for (int64_t z = 0; z < volume.dim[2]; ++z) {
      for (int64_t y = 0; y < volume.dim[1]; ++y) {
        const T* value = volume.voxel(0, y, z) + m;
        Out* texel = buffer + (y + h * z) * w * channels + m;
        for (int64_t x = 0; x < volume.dim[0]; ++x, value += channels, texel += channels) {
          *texel = levels.of<Out>(elementToFloat(*value));
        }
      }
    }
  }
  return buffer;
}

template <typename T>
unsigned char* Image<T>::toTexture8(unsigned char* buffer, bool pow2) const {
  return textureOf("toTexture8", *this, buffer, pow2, 255.0);
}

template <typename T>
unsigned short* Image<T>::toTexture16(unsigned short* buffer, bool pow2) const {
  return textureOf("toTexture16", *this, buffer, pow2, 65535.0);
}

// Bytes past the image of a caller's buffer keep what they held; a new
// buffer holds zeros there.
template <typename T>
unsigned char* Image<T>::getSlice8(unsigned char* buffer, int slice, int k, bool pow2) const {
  const VolumeView<T> volume(*this);
  if (!volume.values) {
    reportRefusal("getSlice8", missingValuesReason(volume.channels));
    return nullptr;
  }
  if (k < 0 || k >= volume.channels) {
    reportRefusal("getSlice8", "the channel is outside the image");
    return nullptr;
  }
  if (slice < 0) {
    reportRefusal("getSlice8", "the slice is outside the image");
    return nullptr;
  }
  const int64_t w = exportSize(volume.dim[0], pow2);
  const int64_t h = exportSize(volume.dim[1], pow2);
  buffer = exportBuffer("getSlice8", buffer, countWithinInt({w, h}));
  if (!buffer) return nullptr;

  const TextureLevels levels(getMin(k), getMax(k), 255.0);
  const int64_t z = slice % volume.dim[2];  // slice D is slice 0 again
  for (int64_t y = 0; y < volume.dim[1]; ++y) {
    const T* value = volume.voxel(0, y, z) + k;
    unsigned char* row = buffer + y * w;
    for (int64_t x = 0; x < volume.dim[0]; ++x, value += volume.channels) {
      row[x] = levels.isConstant() ? 0 : levels.of<unsigned char>(elementToFloat(*value));
    }
  }
  return buffer;
}
