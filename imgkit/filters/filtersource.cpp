/*
 * Hands out image rows as floats, straight from memory when inPlace_ is set, otherwise converted
 * into the cache's least recently used slot. A cached row's pointer holds only until its slot is
 * reused.
 */
#include "imgkit/filters/detail/filtersource.h"

const float* FilterSource::row(int y, int z, int c) {
  const long long first = c + y * stride_ + z * sliceSize_;
  if (inPlace_) return inPlace_ + first;
  ++useCount_;
  std::size_t slot = 0;
  for (std::size_t i = 0; i < cached_.size(); ++i) {
    if (cached_[i].first == first) {
      cached_[i].lastUse = useCount_;
      return &cache_[i * static_cast<std::size_t>(width_)];
    }
    if (cached_[i].lastUse < cached_[slot].lastUse) slot = i;
  }
  float* out = &cache_[slot * static_cast<std::size_t>(width_)];
  convert_(data_, first, channels_, width_, out);
  cached_[slot] = {first, useCount_};
  return out;
}
