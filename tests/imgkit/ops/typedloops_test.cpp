// The typed loops of the processing operations that compute give the very
// bits of the value-by-value forms they replace (bench/naive_imgproc.h), on
// noise in every element type. (The moves of flip and rotate90 compute
// nothing; a value-by-value copy through floats would even lose the low bits
// of large 32-bit integers.)
#include "platform/random.h"
#include "bench/naive_imgproc.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <typename T>
class TypedLoops : public ::testing::Test {
 protected:
  // 11 x 9 x 7 voxels in 2 volumes, 2 channels, of noise in [-1000, 1000)
  // stored by the store rule; ranges that clip some of it.
  void SetUp() override {
    // Seeding before every test gives each one the same noise, whichever tests ran before it.
    platform::srand(2143);
    image.initialize(11, 9, 7, 2, 2);
    image.resetCursor();
    // The condition does all the work: putNext stores a value and moves on, and its false result
    // ends the filling.
    while (image.putNext(platform::rand() * (2000.0f / platform::kRandMax) - 1000.0f)) {
    }
    image.setRange(-300.5f, 700.25f, 0);
    image.setRange(10.0f, 200.0f, 1);
  }

  // Equality is exact, with no tolerance. A failed ASSERT leaves only this helper, so the first
  // mismatch ends the comparison while the calling test goes on. The channel count is taken from
  // a, so b needs at least as many.
  static void expectSameValues(const ImageBase& a, const ImageBase& b) {
    for (int i = 0; i < 4; ++i) ASSERT_EQ(a.getDim(i), b.getDim(i));
    for (int t = 0; t < a.getDim(3); ++t)
      for (int z = 0; z < a.getDim(2); ++z)
        for (int y = 0; y < a.getDim(1); ++y)
          for (int x = 0; x < a.getDim(0); ++x)
            for (int c = 0; c < a.getChannels(); ++c) {
              ASSERT_EQ(a.getValue(x, y, z, t, c), b.getValue(x, y, z, t, c)) << x << " " << y << " " << z;
            }
  }

  // Copies the elements in their own type, since a detour through floats would change large 32-bit
  // integers before the comparison starts. The ranges go along because invert mirrors by them. The
  // 2772 elements must match the size set in SetUp.
  std::unique_ptr<Image<T>> copy() const {
    auto result = std::make_unique<Image<T>>();
    result->initialize(11, 9, 7, 2, 2);
    std::copy_n(image.getData(), 11 * 9 * 7 * 2 * 2, result->getData());
    for (int c = 0; c < 2; ++c) result->setRange(image.getMin(c), image.getMax(c), c);
    return result;
  }

  Image<T> image;
};
TYPED_TEST_SUITE(TypedLoops, ElementTypes);

TYPED_TEST(TypedLoops, DownsampleSumsEveryBlockInTheSameOrder) {
  // 11 is a multiple of neither 2 nor 3, and 7 is not one of 2, so the first two cases leave a
  // remainder along an axis. The second also merges both volumes, and the third takes the whole
  // depth as one block. Float addition depends on its order, so exact equality needs the same
  // order of summing.
  const int factors[][4] = {{2, 3, 2, 1}, {3, 1, 1, 2}, {1, 1, 7, 1}};
  for (const auto& factor : factors) {
    std::unique_ptr<ImageBase> typed(this->image.downsample(factor[0], factor[1], factor[2], factor[3], true));
    this->expectSameValues(*typed, *naive::downsample(this->image, factor));
  }
}

TYPED_TEST(TypedLoops, InvertMatchesValueByValue) {
  // The copy must be made first, because invert overwrites the image in place.
  std::unique_ptr<Image<TypeParam>> inverted = this->copy();
  naive::invert(*inverted);
  this->image.invert();
  this->expectSameValues(this->image, *inverted);
}

TYPED_TEST(TypedLoops, ExportsAndCentreMatchValueByValue) {
  // 1386 entries, half of the image's 2772 elements.
  const int entries = 11 * 9 * 7 * 2;
  std::unique_ptr<unsigned char[]> bytes(this->image.toTexture8(nullptr, false));
  std::unique_ptr<unsigned short[]> words(this->image.toTexture16(nullptr, false));
  const std::vector<unsigned char> naiveBytes = naive::texture<unsigned char>(this->image, 255.0);
  const std::vector<unsigned short> naiveWords = naive::texture<unsigned short>(this->image, 65535.0);
  for (int i = 0; i < entries; ++i) {
    ASSERT_EQ(bytes[i], naiveBytes[i]) << i;
    ASSERT_EQ(words[i], naiveWords[i]) << i;
  }

  std::unique_ptr<unsigned char[]> slice(this->image.getSlice8(nullptr, 5, 1, false));
  const std::vector<unsigned char> naiveSlice = naive::slice8(this->image, 5, 1);
  for (int i = 0; i < 11 * 9; ++i) ASSERT_EQ(slice[i], naiveSlice[i]) << i;

  const ImagePoint centre = this->image.centerOfMass();
  const ImagePoint naiveCentre = naive::centerOfMass(this->image);
  EXPECT_EQ(centre.x, naiveCentre.x);
  EXPECT_EQ(centre.y, naiveCentre.y);
  EXPECT_EQ(centre.z, naiveCentre.z);
}

TYPED_TEST(TypedLoops, SamplingMatchesValueByValue) {
  for (int i = 0; i < 200; ++i) {
    // The ranges end at 8.99, 6.99 and 4.99, inside the tricubic box of this 11 x 9 x 7 image (1
    // to below 9, 7 and 5), which lies within the trilinear one. Points outside would mostly
    // compare zeros.
    const float x = 1.0f + platform::rand() * (7.99f / platform::kRandMax);
    const float y = 1.0f + platform::rand() * (5.99f / platform::kRandMax);
    const float z = 1.0f + platform::rand() * (3.99f / platform::kRandMax);
    ASSERT_EQ(this->image.getTrilinearValue(x, y, z), naive::trilinear(this->image, x, y, z)) << x << y << z;
    ASSERT_EQ(this->image.getTricubicValue(x, y, z), naive::tricubic(this->image, x, y, z)) << x << y << z;
  }
}

}  // namespace
