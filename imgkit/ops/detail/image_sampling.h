#pragma once
// Image<T>: trilinear and tricubic interpolation in the first volume, at
// points in voxel units. Included only by image.cpp.
#include "imgkit/image/detail/imageassert.h"
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/volumeview.h"
#include "imgkit/ops/interpolation.h"

#include <cstdint>

// The first sample of the cell around a point and the fractions; null when
// the cell reaches past the volume.
template <typename T>
const T* cellAround(const VolumeView<T>& volume, const float point[3], int before, int after, float fraction[3]) {
  if (!volume.values) return nullptr;
  int64_t index[3];
  for (int a = 0; a < 3; ++a) {
    if (!interpolationCell(point[a], volume.dim[a], before, after, index[a], fraction[a])) return nullptr;
  }
  return volume.voxel(index[0] - before, index[1] - before, index[2] - before);
}

// Channels 0 to count - 1 over the 2 x 2 x 2 cell; zeros outside.
template <typename T>
bool trilinearInto(const VolumeView<T>& volume, const float point[3], int count, float* out) {
  float f[3];
  const T* corner = cellAround(volume, point, 0, 1, f);
  for (int c = 0; c < count; ++c) out[c] = 0.0f;
  if (!corner) return false;
  const float wx[2] = {1.0f - f[0], f[0]};
  const float wy[2] = {1.0f - f[1], f[1]};
  const float wz[2] = {1.0f - f[2], f[2]};
  for (int d = 0; d < 2; ++d) {
    for (int b = 0; b < 2; ++b) {
      for (int a = 0; a < 2; ++a) {
        const T* value = corner + a * volume.channels + b * volume.stride + d * volume.sliceSize;
        for (int c = 0; c < count; ++c) out[c] += elementToFloat(value[c]) * wx[a] * wy[b] * wz[d];
      }
    }
  }
  return true;
}

// Channels 0 to count - 1 over the 4 x 4 x 4 cell, z outermost and x
// innermost; zeros outside.
template <typename T>
void tricubicInto(const VolumeView<T>& volume, const float point[3], int count, float* out) {
  float f[3];
  const T* first = cellAround(volume, point, 1, 2, f);
  for (int c = 0; c < count; ++c) out[c] = 0.0f;
  if (!first) return;
  float wx[4], wy[4], wz[4];
  cubicWeights(f[0], wx);
  cubicWeights(f[1], wy);
  cubicWeights(f[2], wz);
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 4; ++j) {
      const T* value = first + j * volume.stride + k * volume.sliceSize;
      for (int i = 0; i < 4; ++i, value += volume.channels) {
        const float weight = wx[i] * wy[j] * wz[k];
        for (int c = 0; c < count; ++c) out[c] += elementToFloat(value[c]) * weight;
      }
    }
  }
}

// Channel 0 alone through one of the interpolations: each channel's sum
// runs by itself, so this is the value the full form gives for it.
template <typename T, typename Interpolation>
float channelZero(const Image<T>& image, float x, float y, float z, Interpolation interpolate) {
  const float point[3] = {x, y, z};
  float value = 0.0f;
  if (image.getChannels() > 0) interpolate(VolumeView<T>(image), point, 1, &value);
  return value;
}

template <typename T>
void Image<T>::getTrilinear(float* out, float x, float y, float z) const {
  const float point[3] = {x, y, z};
  [[maybe_unused]] const bool isInside = trilinearInto(VolumeView<T>(*this), point, m_channels, out);
  IMGKIT_ASSERT(isInside, "(xx < m_dim[0]-1) && (yy < m_dim[1]-1) && (zz < m_dim[2]-1)");
}

template <typename T>
float Image<T>::getTrilinearValue(float x, float y, float z) const {
  return channelZero(*this, x, y, z, trilinearInto<T>);
}

template <typename T>
void Image<T>::getTricubic(float* out, float x, float y, float z) const {
  const float point[3] = {x, y, z};
  tricubicInto(VolumeView<T>(*this), point, m_channels, out);
}

template <typename T>
float Image<T>::getTricubicValue(float x, float y, float z) const {
  return channelZero(*this, x, y, z, tricubicInto<T>);
}
