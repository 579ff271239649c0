/*
 * Keeps the value buffer in step with the geometry held by ImageBase. Sizes are set first, then
 * the old buffer is released and a zeroed one allocated from the new m_image_size. A failure at
 * either step ends with all sizes 0 and no buffer.
 */
#pragma once
// Image<T>: construction, buffer and geometry. Included only by image.cpp.
#include "imgkit/image/alignedalloc.h"
#include "imgkit/image/image.h"

#include <cstdint>
#include <cstring>
#include <iostream>

template <typename T>
Image<T>::Image() {
  m_type = ElementCode<T>::value;
}

template <typename T>
Image<T>::~Image() {
  // Not through the virtual table: the derived parts are gone already.
  Image<T>::freeData();
}

template <typename T>
int Image<T>::initialize(int dx, int dy, int dz, int dt, int channels) {
  const int geometry = ImageBase::initialize(dx, dy, dz, dt, channels);
  // Must precede allocateBuffer, which overwrites m_data without releasing it.
  freeData();
  if (geometry == kGeometryTooLarge) {
    std::cout << "Error while initializing!" << std::endl;
    return 0;
  }
  allocateBuffer();
  return 0;
}

template <typename T>
void Image<T>::allocateBuffer() {
  if (m_image_size == 0) return;
  // Widened before multiplying: 1,500,000,000 shorts take 3,000,000,000 bytes, more than an int
  // holds.
  const int64_t bytes = static_cast<int64_t>(m_image_size) * static_cast<int64_t>(sizeof(T));
  m_data = static_cast<T*>(alignedAllocZeroed(bytes, 16));
  if (!m_data) {
    std::cout << "Error while initializing!" << std::endl;
    // The qualified call resets only the base part; a virtual one would re-enter Image's
    // initialize.
    ImageBase::initialize(0, 0, 0, 0, 0);
  }
}

template <typename T>
void Image<T>::freeData() {
  alignedFree(m_data);
  m_data = nullptr;
}

template <typename T>
void Image<T>::clear() {
  if (!m_data) allocateBuffer();
  if (m_data) std::memset(m_data, 0, static_cast<std::size_t>(m_image_size) * sizeof(T));
  // After a failed allocation m_channels is 0, so no range is touched.
  for (int c = 0; c < m_channels; ++c) m_range[c] = ChannelRange();
}

template <typename T>
int Image<T>::setData(void* buffer) {
  if (buffer == m_data) return 0;  // already ours: freeing it first would leave it dangling
  freeData();
  m_data = static_cast<T*>(buffer);
  return 0;
}
