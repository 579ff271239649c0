#include "imgkit/image/imagebase.h"

#include "imgkit/image/checkedsize.h"
#include "imgkit/image/detail/imageassert.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>

ImageBase::ImageBase() = default;

ImageBase::~ImageBase() = default;

int ImageBase::placeholder(void*) { return 0; }

int ImageBase::initialize(int dx, int dy, int dz, int dt, int channels) {
  // Sizes come from file headers too; a negative one means no values at all.
  const int sizes[4] = {dx, dy, dz, dt};
  for (int i = 0; i < 4; ++i) m_dim[i] = sizes[i] > 0 ? sizes[i] : 0;
  m_channels = channels > 0 ? channels : 0;

  // Every step is checked: a product that stays within int keeps the next in 64 bits.
  int64_t stride = 0, sliceSize = 0, frameSize = 0, imageSize = 0;
  const bool fits = checkedProduct({m_dim[0], m_channels}, stride) && stride <= INT_MAX &&
                    checkedProduct({stride, m_dim[1]}, sliceSize) && sliceSize <= INT_MAX &&
                    checkedProduct({sliceSize, m_dim[2]}, frameSize) && frameSize <= INT_MAX &&
                    checkedProduct({frameSize, m_dim[3]}, imageSize) && imageSize <= INT_MAX;
  if (!fits) {
    ImageBase::initialize(0, 0, 0, 0, 0);
    return kGeometryTooLarge;
  }
  m_stride = static_cast<int>(stride);
  m_slice_size = static_cast<int>(sliceSize);
  m_frame_size = static_cast<int>(frameSize);
  m_image_size = static_cast<int>(imageSize);

  // One range record per channel, and a header may name any channel count: a
  // table that cannot be had leaves the image empty, as a buffer does.
  m_range.reset();
  if (m_channels > 0) {
    m_range.reset(new (std::nothrow) ChannelRange[static_cast<std::size_t>(m_channels)]);
    if (!m_range) {
      ImageBase::initialize(0, 0, 0, 0, 0);
      return kGeometryTooLarge;
    }
  }
  return 0;
}

void ImageBase::setGeometry(const int dim[4]) {
  for (int i = 0; i < 4; ++i) m_dim[i] = dim[i];
  m_stride = m_dim[0] * m_channels;
  m_slice_size = m_dim[1] * m_stride;
  m_frame_size = m_dim[2] * m_slice_size;
  m_image_size = m_dim[3] * m_frame_size;
}

void ImageBase::setRange(float min, float max, int c) {
  if (c < 0 || c >= m_channels) return;
  m_range[c].width = max - min;
  m_range[c].center = (min + max) / 2.0f;
  m_range[c].min = min;
  m_range[c].max = max;
}

void ImageBase::setWindowLevel(float width, float center, int c) {
  if (c < 0 || c >= m_channels) return;
  m_range[c].width = width;
  m_range[c].center = center;
  m_range[c].min = center - width / 2.0f;
  m_range[c].max = center + width / 2.0f;
}

float ImageBase::getMin(int c) const { return c >= 0 && c < m_channels ? m_range[c].min : 0.0f; }

float ImageBase::getMax(int c) const { return c >= 0 && c < m_channels ? m_range[c].max : 0.0f; }

void ImageBase::setSpacing(float sx, float sy, float sz, float st) {
  m_spacing[0] = sx;
  m_spacing[1] = sy;
  m_spacing[2] = sz;
  m_spacing[3] = st;
}

int ImageBase::getDim(int i) const {
  IMGKIT_ASSERT(i >= 0 && i < 4, "i >= 0 && i < 4");
  return m_dim[i];
}

float ImageBase::getSpacing(int i) const {
  IMGKIT_ASSERT(i >= 0 && i < 4, "i >= 0 && i < 4");
  return m_spacing[i];
}
