#pragma once
// Image<T>: the filter and derivative operations. Included only by image.cpp.
// The algorithms live in filter2d.cpp, gradient2d.cpp and gradient3d.cpp,
// which read the values through a FilterSource.
#include "imgkit/image/image.h"
#include "imgkit/filters/detail/filteroperations.h"

#include <algorithm>

template <typename T>
ImageBase* Image<T>::filter2D(int outType, const float* kernel, int size, ImageBase* out) const {
  FilterSource source(*this, m_data, m_verbose != 0, std::clamp(size, 1, std::max(m_dim[1], 1)));
  return filterImage2D(source, outType, kernel, size, out);
}

template <typename T>
ImageBase* Image<T>::gradient2D(int outType, const float* kernel, bool keepBorder, ImageBase* out) const {
  FilterSource source(*this, m_data, m_verbose != 0, kGradient2DRows);
  return gradientImage2D(source, outType, kernel, keepBorder, out);
}

template <typename T>
ImageBase* Image<T>::hessian2D(int outType, const float* kernel, ImageBase* out) const {
  FilterSource source(*this, m_data, m_verbose != 0, kHessian2DRows);
  return hessianImage2D(source, outType, kernel, out);
}

template <typename T>
ImageBase* Image<T>::gradient3D(int outType, const float* kernel, bool keepBorder, bool addValue,
                                ImageBase* out) const {
  FilterSource source(*this, m_data, m_verbose != 0, kGradient3DRows);
  return gradientImage3D(source, outType, kernel, keepBorder, addValue, out);
}

// Rows first, then columns, so the corners take the inner corner pixel. All
// channels of a voxel move together. Without an inner region (W <= 2w or
// H <= 2w) there is no nearest inner pixel, and the band stays as it is.
template <typename T>
void Image<T>::fillBorder(int width) {
  const int w = width;
  const int W = m_dim[0];
  const int H = m_dim[1];
  if (!m_data || w <= 0 || W <= 2 * w || H <= 2 * w) return;
  const int C = m_channels;
  const auto copyVoxel = [C](T* to, const T* from) { std::copy(from, from + C, to); };
  for (int z = 0; z < m_dim[2]; ++z) {
    T* slice = m_data + static_cast<long long>(z) * m_slice_size;
    for (int y = 0; y < H; ++y) {
      T* row = slice + static_cast<long long>(y) * m_stride;
      for (int x = w - 1; x >= 0; --x) copyVoxel(row + x * C, row + (x + 1) * C);
      for (int x = W - w; x < W; ++x) copyVoxel(row + x * C, row + (x - 1) * C);
    }
    for (int y = w - 1; y >= 0; --y) std::copy_n(slice + (y + 1) * m_stride, m_stride, slice + y * m_stride);
    for (int y = H - w; y < H; ++y) std::copy_n(slice + (y - 1) * m_stride, m_stride, slice + y * m_stride);
  }
}
