#pragma once
// Image<T>: reduction by whole factors with box means. Included only by
// image.cpp.
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/image.h"
#include "imgkit/ops/detail/channelcount.h"
#include "imgkit/ops/detail/refusal.h"
#include "imgkit/ops/detail/valuebuffer.h"

#include <iostream>
#include <memory>
#include <vector>

// The mean of every whole factor[0] x ... x factor[3] block of the source
// (sizes dim) into dst, laid out for the sizes size; voxels past the last
// whole block are left out. A block is summed as float with t outermost and x
// innermost; the sums of one destination row run side by side over each
// source row, which keeps that order for every single sum.
template <int kChannels, typename T>
void boxMeansOf(const T* src, const int dim[4], int runtimeChannels, const int factor[4], const int size[4], T* dst) {
  const int channels = channelCount<kChannels>(runtimeChannels);
  const int64_t stride = static_cast<int64_t>(dim[0]) * channels;
  const int64_t sliceSize = stride * dim[1];
  const int64_t frameSize = sliceSize * dim[2];
  const int64_t rowValues = static_cast<int64_t>(size[0]) * channels;
  const float blockSize = static_cast<float>(static_cast<int64_t>(factor[0]) * factor[1] * factor[2] * factor[3]);
  std::vector<float> sums(static_cast<size_t>(rowValues));
  for (int64_t tt = 0; tt < size[3]; ++tt) {
    for (int64_t zz = 0; zz < size[2]; ++zz) {
      for (int64_t yy = 0; yy < size[1]; ++yy, dst += rowValues) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int64_t l = 0; l < factor[3]; ++l) {
          for (int64_t k = 0; k < factor[2]; ++k) {
            for (int64_t j = 0; j < factor[1]; ++j) {
              const T* row = src + (factor[3] * tt + l) * frameSize + (factor[2] * zz + k) * sliceSize +
                             (factor[1] * yy + j) * stride;
              float* sum = sums.data();
              for (int64_t xx = 0; xx < size[0]; ++xx, sum += channels) {
                for (int64_t i = 0; i < factor[0]; ++i, row += channels) {
                  for (int c = 0; c < channels; ++c) sum[c] += elementToFloat(row[c]);
                }
              }
            }
          }
        }
        for (int64_t v = 0; v < rowValues; ++v) dst[v] = elementFromFloat<T>(sums[v] / blockSize);
      }
    }
  }
}

template <typename T>
void boxMeans(const T* src, const int dim[4], int channels, const int factor[4], const int size[4], T* dst) {
  withChannelCount(channels, [&](auto fixed) { boxMeansOf<decltype(fixed)::value>(src, dim, channels, factor, size, dst); });
}

template <typename T>
ImageBase* Image<T>::downsample(int fx, int fy, int fz, int ft, bool newImage) {
  if (!m_data) return nullptr;
  if (fx < 1 || fy < 1 || fz < 1 || ft < 1) {
    reportRefusal("downsample", "every factor must be at least 1");
    return nullptr;
  }
  const int factor[4] = {fx, fy, fz, ft};
  const int size[4] = {m_dim[0] / fx, m_dim[1] / fy, m_dim[2] / fz, m_dim[3] / ft};
  // At most m_image_size: no factor is below 1.
  const int64_t count = static_cast<int64_t>(size[0]) * size[1] * size[2] * size[3] * m_channels;

  if (newImage) {
    auto reduced = std::make_unique<Image<T>>();
    // initialize reports its own failure and leaves the image without values.
    reduced->initialize(size[0], size[1], size[2], size[3], m_channels);
    if (count > 0 && !reduced->getData()) return nullptr;
    if (count > 0) boxMeans(m_data, m_dim, m_channels, factor, size, reduced->getData());
    reduced->setSpacing(fx * m_spacing[0], fy * m_spacing[1], fz * m_spacing[2], ft * m_spacing[3]);
    return reduced.release();
  }

  // A block larger than the image leaves it without values, as initialize
  // does for a size of 0.
  T* reduced = count > 0 ? allocateValues<T>(count) : nullptr;
  if (count > 0 && !reduced) {
    reportRefusal("downsample", kNoMemory);
    return nullptr;
  }
  if (reduced) boxMeans(m_data, m_dim, m_channels, factor, size, reduced);
  setData(reduced);
  setGeometry(size);
  setSpacing(fx * m_spacing[0], fy * m_spacing[1], fz * m_spacing[2], ft * m_spacing[3]);
  if (m_verbose) {
    std::cout << "Image downsampled, new size " << size[0] << " x " << size[1] << " x " << size[2] << std::endl;
  }
  return nullptr;
}
