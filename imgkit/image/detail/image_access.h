#pragma once
// Image<T>: value access by cursor, by coordinates and by float position.
// Included only by image.cpp.
#include "imgkit/image/detail/imageassert.h"
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"

template <typename T>
bool Image<T>::getNext(float* out) {
  if (!m_data || m_cursor < 0 || m_cursor >= m_image_size) return false;
  *out = elementToFloat(m_data[m_cursor++]);
  return true;
}

template <typename T>
bool Image<T>::putNext(float value) {
  if (!m_data || m_cursor < 0 || m_cursor >= m_image_size) return false;
  m_data[m_cursor++] = elementFromFloat<T>(value);
  return true;
}

template <typename T>
void Image<T>::setPrevious(float value) {
  // Before the first step there is no previous value to overwrite.
  if (!m_data || m_cursor <= 0 || m_cursor > m_image_size) return;
  m_data[m_cursor - 1] = elementFromFloat<T>(value);
}

template <typename T>
long long Image<T>::checkedOffset(int x, int y, int z, int t, int c) const {
  const long long offset = c + static_cast<long long>(x) * m_channels + static_cast<long long>(y) * m_stride +
                           static_cast<long long>(z) * m_slice_size + static_cast<long long>(t) * m_frame_size;
  // Only the offset is checked, not each coordinate: (m_dim[0], 0) is the
  // first voxel of row 1.
  IMGKIT_ASSERT(offset >= 0, "m_data + c + x*m_channels + y*m_stride + z*m_slice_size + t*m_frame_size >= m_data");
  IMGKIT_ASSERT(offset < m_image_size,
                "c + x*m_channels + y*m_stride + z*m_slice_size + t*m_frame_size < m_image_size");
  return offset >= 0 && offset < m_image_size ? offset : -1;
}

template <typename T>
void Image<T>::setValue(float value, int x, int y, int z, int t, int c) {
  const long long offset = checkedOffset(x, y, z, t, c);
  if (offset >= 0) m_data[offset] = elementFromFloat<T>(value);
}

template <typename T>
float Image<T>::getValue(int x, int y, int z, int t, int c) const {
  const long long offset = checkedOffset(x, y, z, t, c);
  return offset >= 0 ? elementToFloat(m_data[offset]) : 0.0f;
}

template <typename T>
T Image<T>::getElement(int x, int y, int z, int t, int c) const {
  const long long offset = checkedOffset(x, y, z, t, c);
  return offset >= 0 ? m_data[offset] : T();
}

// Each coordinate is truncated toward zero. The range test is made on the
// floats, before any conversion could overflow.
template <typename T>
long long Image<T>::voxelOffset(float x, float y, float z) const {
  const bool isInside = m_data && x > -1.0f && x < m_dim[0] && y > -1.0f && y < m_dim[1] && z > -1.0f &&
                        z < m_dim[2];
  if (!isInside) return -1;
  return static_cast<long long>(z) * m_slice_size + static_cast<long long>(y) * m_stride +
         static_cast<long long>(x) * m_channels;
}

template <typename T>
void Image<T>::getVoxel(float* out, float x, float y, float z) const {
  const long long base = voxelOffset(x, y, z);
  for (int c = 0; c < m_channels; ++c) out[c] = base >= 0 ? elementToFloat(m_data[base + c]) : 0.0f;
}

template <typename T>
float Image<T>::getVoxelValue(float x, float y, float z) const {
  const long long base = voxelOffset(x, y, z);
  return base >= 0 ? elementToFloat(m_data[base]) : 0.0f;
}
