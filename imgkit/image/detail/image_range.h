#pragma once
// Image<T>: the value range of all values. Included only by image.cpp.
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"

template <typename T>
void Image<T>::computeRange() {
  if (!m_data || m_image_size == 0) return;
  // Compared as T, so signed and unsigned types and double keep their order.
  T min = m_data[0];
  T max = m_data[0];
  for (int i = 1; i < m_image_size; ++i) {
    if (m_data[i] < min) min = m_data[i];
    if (m_data[i] > max) max = m_data[i];
  }
  for (int c = 0; c < m_channels; ++c) setRange(elementToFloat(min), elementToFloat(max), c);
}
