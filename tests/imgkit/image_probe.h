#pragma once
#include "imgkit/image/image.h"

#include <gtest/gtest.h>

// The eight element types of the image library.
using ElementTypes = ::testing::Types<signed char, unsigned char, short, unsigned short, int, unsigned int, float,
                                      double>;

// An image whose bookkeeping a test can read.
template <typename T>
class ImageProbe : public Image<T> {
 public:
  int stride() const { return this->m_stride; }
  int sliceSize() const { return this->m_slice_size; }
  int frameSize() const { return this->m_frame_size; }
  int imageSize() const { return this->m_image_size; }
  int cursor() const { return this->m_cursor; }
  const ChannelRange& range(int c) const { return this->m_range[c]; }
  bool hasRangeTable() const { return this->m_range != nullptr; }
};
