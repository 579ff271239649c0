// The storage operations of Image, once for each of the eight element types.
#include "imgkit/image/image.h"
#include "tests/support/temporary_home.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

// Fixture for one element type. Its members depend on T, so the tests have to reach them through
// this->.
template <typename T>
class ImageTest : public ::testing::Test {
 protected:
  // A 3 x 2 image of 2 channels holding 1, 2, 3, ... in layout order.
  void fillCounting() {
    // The counts 1 to 12 fit every element type, so none of them wraps.
    image.initialize(3, 2, 1, 1, 2);
    for (int i = 0; i < image.imageSize(); ++i) image.getData()[i] = static_cast<T>(i + 1);
  }

  ImageProbe<T> image;
  testsupport::TemporaryFolder folder;
};

// Every TYPED_TEST below is built and run once for each type in this list, which it sees as
// TypeParam.
TYPED_TEST_SUITE(ImageTest, ElementTypes);

TYPED_TEST(ImageTest, InitializeGivesStridesZeroBufferAndZeroRanges) {
  auto& image = this->image;
  EXPECT_EQ(image.getDataType(), ElementCode<TypeParam>::value);
  EXPECT_EQ(image.getData(), nullptr);

  // For 4 x 3 with 3 channels a row takes 4 * 3 = 12 values and a slice 3 * 12 = 36; with a single
  // slice and frame the larger sizes are the same.
  EXPECT_EQ(image.initialize(4, 3, 1, 1, 3), 0);
  EXPECT_EQ(image.stride(), 12);
  EXPECT_EQ(image.sliceSize(), 36);
  EXPECT_EQ(image.frameSize(), 36);
  EXPECT_EQ(image.imageSize(), 36);
  ASSERT_NE(image.getData(), nullptr);
  // The buffer starts at a multiple of 16 bytes, more than the element types themselves ask for.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.getData()) % 16, 0u);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(image.getData()[i], TypeParam(0));
  for (int c = 0; c < 3; ++c) {
    const ChannelRange& r = image.range(c);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(r.center, 0.0f);
    EXPECT_EQ(r.min, 0.0f);
    EXPECT_EQ(r.max, 0.0f);
  }
}

// An empty size is accepted with result 0, not reported as an error. The row with -2 and -3
// matters because their product is positive, so looking at the product alone would let it through.
TYPED_TEST(ImageTest, ZeroOrNegativeSizeLeavesNoBuffer) {
  auto& image = this->image;
  const int sizes[][5] = {{0, 3, 1, 1, 1}, {4, 3, 0, 1, 1}, {4, 3, 1, 1, 0}, {-2, -3, 1, 1, 1}, {4, 3, 1, 1, -1}};
  for (const auto& s : sizes) {
    // Each round starts with a real buffer, so the second call has to drop it and not merely
    // refrain from making one.
    image.initialize(4, 4, 1, 1, 1);
    EXPECT_EQ(image.initialize(s[0], s[1], s[2], s[3], s[4]), 0);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.imageSize(), 0);
    float value = 0;
    EXPECT_FALSE(image.getNext(&value));
  }
  EXPECT_FALSE(image.hasRangeTable());  // channels -1 counts as none
}

// Only the sizes change. The cursor stays at 2, so the next read would start at the third value of
// the new image unless resetCursor is called first.
TYPED_TEST(ImageTest, SecondInitializeKeepsSpacingAndCursor) {
  auto& image = this->image;
  image.initialize(2, 2, 1, 1, 1);
  image.setSpacing(0.5f, 2.0f, 3.0f, 4.0f);
  float value;
  image.getNext(&value);
  image.getNext(&value);
  image.initialize(5, 1, 1, 1, 1);
  EXPECT_EQ(image.cursor(), 2);
  EXPECT_EQ(image.getSpacing(0), 0.5f);
  EXPECT_EQ(image.getSpacing(3), 4.0f);
  EXPECT_EQ(image.getDim(0), 5);
}

TYPED_TEST(ImageTest, ClearZeroesValuesAndRangesAndAllocatesWhenNeeded) {
  auto& image = this->image;
  this->fillCounting();
  image.setRange(1, 5, 0);
  image.setRange(2, 6, 1);
  image.clear();
  for (int i = 0; i < image.imageSize(); ++i) EXPECT_EQ(image.getData()[i], TypeParam(0));
  EXPECT_EQ(image.range(0).max, 0.0f);
  EXPECT_EQ(image.range(1).width, 0.0f);

  // freeData drops the values but not the sizes, which is what lets clear allocate a buffer of the
  // right length again.
  image.freeData();
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(image.getDim(0), 3);  // sizes stay
  image.clear();
  ASSERT_NE(image.getData(), nullptr);
  EXPECT_EQ(image.getData()[image.imageSize() - 1], TypeParam(0));
}

// One range is computed over all values and stored for every channel. Channel 0 holds 3, low and
// 5, yet its maximum is expected to be high, which lies in channel 1.
TYPED_TEST(ImageTest, ComputeRangeComparesAsTheElementType) {
  using T = TypeParam;
  auto& image = this->image;
  // The image has no buffer yet, so this call must return without reading.
  image.computeRange();  // no values: nothing to do
  // Unsigned types get a value with the top bit set, which a signed
  // comparison would take for the smallest.
  const bool isSigned = std::is_signed_v<T>;
  const T low = isSigned ? T(-2) : T(3);
  const T high = isSigned ? T(7) : T(std::numeric_limits<T>::max() - 5);
  image.initialize(3, 1, 1, 1, 2);
  const T values[6] = {T(3), high, low, T(4), T(5), T(6)};
  std::memcpy(image.getData(), values, sizeof values);
  image.computeRange();
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(image.getMin(c), static_cast<float>(low));
    EXPECT_EQ(image.getMax(c), static_cast<float>(high));
    EXPECT_EQ(image.range(c).width, static_cast<float>(high) - static_cast<float>(low));
  }
}

// Byte b of a value is expected to come from byte sizeof(T) - 1 - b, and single-byte types stay as
// they were. All comparisons are made on bytes, because a swapped float may be a NaN, which never
// equals itself.
TYPED_TEST(ImageTest, SwapByteOrderReversesEveryTypeWiderThanAByte) {
  using T = TypeParam;
  auto& image = this->image;
  this->fillCounting();
  std::vector<unsigned char> before(image.imageSize() * sizeof(T));
  std::memcpy(before.data(), image.getData(), before.size());

  image.swapByteOrder();
  const bool isSwapped = sizeof(T) > 1;
  for (int i = 0; i < image.imageSize(); ++i) {
    for (std::size_t b = 0; b < sizeof(T); ++b) {
      const std::size_t from = isSwapped ? sizeof(T) - 1 - b : b;
      EXPECT_EQ(reinterpret_cast<unsigned char*>(image.getData())[i * sizeof(T) + b], before[i * sizeof(T) + from]);
    }
  }
  // Reversing twice restores the original bytes.
  image.swapByteOrder();
  EXPECT_EQ(std::memcmp(image.getData(), before.data(), before.size()), 0);
}

// The file holds the bare values, 12 * sizeof(T) bytes without a header, so the reader has to give
// the image its size beforehand. A short file still counts as success with 0; a path that cannot
// be opened, or a null one, gives 1.
TYPED_TEST(ImageTest, RawFileRoundTripAndShortFile) {
  using T = TypeParam;
  auto& image = this->image;
  this->fillCounting();
  const std::string path = this->folder.file("values.raw");
  ASSERT_EQ(image.writeRaw(path.c_str()), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 12 * sizeof(T));

  ImageProbe<T> copy;
  copy.initialize(3, 2, 1, 1, 2);
  ASSERT_EQ(copy.readRaw(path.c_str()), 0);
  EXPECT_EQ(std::memcmp(copy.getData(), image.getData(), 12 * sizeof(T)), 0);

  // A file of five values fills the first five; the rest keep what they held.
  std::filesystem::resize_file(path, 5 * sizeof(T));
  // 99 fits every element type and differs from all the values in the file.
  for (int i = 0; i < 12; ++i) copy.getData()[i] = T(99);
  ASSERT_EQ(copy.readRaw(path.c_str()), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(copy.getData()[i], i < 5 ? T(i + 1) : T(99)) << i;

  // A failed open comes before any change to the image, so the first value is still the one read
  // last.
  EXPECT_EQ(copy.readRaw(this->folder.file("missing.raw").c_str()), 1);
  EXPECT_EQ(copy.getData()[0], T(1));
  EXPECT_EQ(image.writeRaw(this->folder.file("no/such/folder.raw").c_str()), 1);
  EXPECT_EQ(image.readRaw(nullptr), 1);
}

// Without a buffer the write still succeeds and creates a file of length 0.
TYPED_TEST(ImageTest, ImageWithoutValuesWritesAnEmptyRawFile) {
  const std::string path = this->folder.file("empty.raw");
  ASSERT_EQ(this->image.writeRaw(path.c_str()), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// The integer types also store 0 for 1e30, which is finite but beyond their reach, while the
// floating types keep what they are given.
TYPED_TEST(ImageTest, NonFiniteFloatsStoreZeroInIntegerTypes) {
  using T = TypeParam;
  auto& image = this->image;
  image.initialize(4, 1, 1, 1, 1);
  const float inputs[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f};
  for (float v : inputs) {
    // Puts every input into the first value, the one that is checked.
    image.resetCursor();
    ASSERT_TRUE(image.putNext(v));
    if constexpr (std::is_integral_v<T>) {
      EXPECT_EQ(image.getData()[0], T(0)) << v;
    } else if (std::isnan(v)) {
      EXPECT_TRUE(std::isnan(image.getData()[0]));
    } else {
      EXPECT_EQ(image.getData()[0], static_cast<T>(v));
    }
  }
}

// Even steps read and odd steps write, so the writes replace values 1, 3, 5 and so on with 51 up
// to 61, which still fits a signed byte. A cursor kept apart for each direction would break the
// count.
TYPED_TEST(ImageTest, CursorVisitsEveryValueOnceThenStops) {
  auto& image = this->image;
  this->fillCounting();
  float value = -1;
  // Reading and writing share the cursor: alternate them across the image.
  for (int i = 0; i < 12; ++i) {
    if (i % 2 == 0) {
      ASSERT_TRUE(image.getNext(&value));
      EXPECT_EQ(value, static_cast<float>(i + 1));
    } else {
      ASSERT_TRUE(image.putNext(50.0f + i));
    }
  }
  // At the end both calls return false, leave the cursor at 12 and do not touch their argument; 11
  // is what step 10 read.
  EXPECT_FALSE(image.getNext(&value));
  EXPECT_FALSE(image.putNext(1.0f));
  EXPECT_EQ(value, 11.0f);  // unchanged by the failed read
  EXPECT_EQ(image.cursor(), 12);

  // Only resetCursor makes a second pass possible, and that pass finds the untouched values and
  // the written ones in turn.
  image.resetCursor();
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(image.getNext(&value));
    EXPECT_EQ(value, i % 2 == 0 ? static_cast<float>(i + 1) : 50.0f + i);
  }
  EXPECT_FALSE(image.getNext(&value));
}

}  // namespace
