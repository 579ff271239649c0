#pragma once
#include "imgkit/image/detail/valueconversion.h"
#include "imgkit/image/imagebase.h"

#include <type_traits>
#include <vector>

// The source of a filter operation: its image, and the rows of its first
// volume as floats, one channel at a time. The row loops read every row for
// several output rows, so a converted row is kept until it is the one used
// longest ago; a float image of one channel is read in place.
class FilterSource {
 public:
  // data is the image's buffer (T its element type); rowsAtOnce is the most
  // rows an operation holds at one time.
  template <typename T>
  FilterSource(const ImageBase& image, const T* data, bool isVerbose, int rowsAtOnce);

  const ImageBase& image() const { return image_; }
  bool isVerbose() const { return isVerbose_; }
  // False when the first volume has rows for the operations to read but no
  // values in them: no buffer, no columns, no channels or no volume at all.
  // Without rows (height or depth 0) there is nothing to read.
  bool hasValues() const {
    return height_ == 0 || depth_ == 0 || (data_ && width_ > 0 && channels_ > 0 && volumes_ > 0);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }

  // Channel c of row y of slice z, width() floats. Valid while no more than
  // rowsAtOnce other rows have been asked for since.
  const float* row(int y, int z, int c);

 private:
  using RowConverter = void (*)(const void* data, long long first, int step, int count, float* out);

  template <typename T>
  static void convertRow(const void* data, long long first, int step, int count, float* out) {
    const T* values = static_cast<const T*>(data) + first;
    for (int i = 0; i < count; ++i) out[i] = elementToFloat(values[static_cast<long long>(i) * step]);
  }

  struct CachedRow {
    long long first = -1;  // offset of the row's first value; -1 while empty
    long long lastUse = 0;
  };

  const ImageBase& image_;
  const void* data_;
  RowConverter convert_;
  const float* inPlace_;  // the buffer itself when it can be read as rows of floats
  bool isVerbose_;
  int width_, height_, depth_, volumes_, channels_;
  long long stride_, sliceSize_;
  std::vector<CachedRow> cached_;
  std::vector<float> cache_;
  long long useCount_ = 0;
};

template <typename T>
FilterSource::FilterSource(const ImageBase& image, const T* data, bool isVerbose, int rowsAtOnce)
    : image_(image),
      data_(data),
      convert_(&convertRow<T>),
      inPlace_(nullptr),
      isVerbose_(isVerbose),
      width_(image.getDimX()),
      height_(image.getDimY()),
      depth_(image.getDimZ()),
      volumes_(image.getDim(3)),
      channels_(image.getChannels()),
      stride_(static_cast<long long>(width_) * channels_),
      sliceSize_(stride_ * height_) {
  if constexpr (std::is_same_v<T, float>) {
    if (channels_ == 1) inPlace_ = data;
  }
  if (!inPlace_) {
    cached_.resize(static_cast<std::size_t>(rowsAtOnce));
    cache_.resize(static_cast<std::size_t>(rowsAtOnce) * static_cast<std::size_t>(width_));
  }
}
