#pragma once
// Image<T>: raw value files. Included only by image.cpp.
//
// A raw file is the m_image_size values in layout order (x fastest, then y, z,
// t, channels of a voxel together), each as the sizeof(T) bytes of its
// in-memory form, which is little-endian: no header, padding or trailer. A
// big-endian file is corrected afterwards with swapByteOrder.
#include "platform/files.h"
#include "imgkit/image/image.h"

#include <cstdio>

template <typename T>
int Image<T>::readRaw(const char* path) {
  if (!path) return 1;
  platform::InputFile file(path);
  if (!file) return 1;
  // Read as bytes: a short file then fills a leading part of the buffer and
  // leaves the rest, a partial last value included, exactly as it was.
  if (m_data) file.read(reinterpret_cast<char*>(m_data), static_cast<std::streamsize>(m_image_size) * sizeof(T));
  return 0;
}

template <typename T>
int Image<T>::writeRaw(const char* path) const {
  std::FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (!file) return 1;
  const std::size_t bytes = m_data ? static_cast<std::size_t>(m_image_size) * sizeof(T) : 0;
  // An image without values writes an empty file; fwrite must not see a null buffer.
  const bool isWritten = bytes == 0 || std::fwrite(m_data, 1, bytes, file) == bytes;
  const bool isClosed = std::fclose(file) == 0;
  return isWritten && isClosed ? 0 : 1;
}
