#pragma once
// Image<T>: byte order of the values. Included only by image.cpp.
#include "imgkit/image/image.h"

#include <algorithm>

template <typename T>
void Image<T>::swapByteOrder() {
  // Every type wider than a byte, double included: a big-endian double file
  // would otherwise load as garbage.
  if constexpr (sizeof(T) > 1) {
    if (!m_data) return;
    // On the raw bytes: a float of the other byte order is no valid float yet.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(m_data);
    for (int i = 0; i < m_image_size; ++i, bytes += sizeof(T)) std::reverse(bytes, bytes + sizeof(T));
  }
}
