#pragma once
// The images the filter benchmarks share: a 2048 x 2048 float image and a
// 256^3 short volume, filled from the project's random generator so that
// every run measures the same values.
#include "platform/random.h"
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"

#include <memory>

constexpr int kImageSize = 2048;
constexpr int kVolumeSize = 256;

// Without progress lines, which would flood the benchmark's table.
template <typename T>
class QuietImage : public Image<T> {
 public:
  QuietImage() { this->m_verbose = 0; }
};

template <typename T>
std::unique_ptr<Image<T>> randomImage(int W, int H, int D, int range) {
  auto image = std::make_unique<QuietImage<T>>();
  image->initialize(W, H, D, 1, 1);
  platform::srand(2048);
  T* data = image->getData();
  const long long count = static_cast<long long>(W) * H * D;
  for (long long i = 0; i < count; ++i) data[i] = static_cast<T>(platform::rand() % range);
  image->computeRange();
  return image;
}

inline const Image<float>& benchImage() {
  static const auto image = randomImage<float>(kImageSize, kImageSize, 1, 256);
  return *image;
}

inline const Image<short>& benchVolume() {
  static const auto volume = randomImage<short>(kVolumeSize, kVolumeSize, kVolumeSize, 4096);
  return *volume;
}
