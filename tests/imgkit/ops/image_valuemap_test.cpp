// Values mirrored in their channel's range, and windowed by channel 0's.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"
#include "tests/imgkit/indexed_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A one-channel row of the given values with the range [min, max].
template <typename T>
void makeRow(Image<T>& image, const std::vector<float>& values, float min, float max) {
  // The values run along x in one row, slice, volume and channel, so their position in the list is
  // their x. They pass through setValue as floats, which means an element holds what its type
  // could store of them.
  image.initialize(static_cast<int>(values.size()), 1, 1, 1, 1);
  int x = 0;
  for (float v : values) image.setValue(v, x++, 0, 0, 0, 0);
  image.setRange(min, max, 0);
}

// Widening to double keeps each element exact, including 32-bit integers that a float would round
// above 2^24, so the tests can compare whole rows with plain equality.
template <typename T>
std::vector<double> elements(const Image<T>& image) {
  std::vector<double> result;
  for (int x = 0; x < image.getDimX(); ++x) result.push_back(static_cast<double>(image.getElement(x, 0, 0, 0, 0)));
  return result;
}

TEST(Invert, MirrorsEachValueInItsRange) {
  Image<unsigned char> image;
  makeRow(image, {0, 200, 255}, 0, 255);
  image.invert();
  EXPECT_EQ(elements(image), (std::vector<double>{255, 55, 0}));
}

// The mirror is min + max: 0 + 100 = 100 for channel 0 and -10 + 10 = 0 for channel 1. Mirroring
// twice gives the starting value back, so an element visited twice would fail here just like one
// that was missed.
TEST(Invert, EveryChannelOfEveryVolumeUsesItsOwnRangeOnce) {
  ImageProbe<short> image;
  makeIndexed(image);
  image.setRange(0, 100, 0);
  image.setRange(-10, 10, 1);
  image.invert();
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    const int mirror = c == 0 ? 100 : 0;
    ASSERT_EQ(image.getElement(x, y, z, t, c), mirror - indexedCode(x, y, z, t, c));
  });
}

// min + max - v formed in float and stored by the store rule: truncated
// toward zero, wrapped where it leaves an integer type, a double widened from
// the float result.
struct StoreCase {
  float min, max, value;
  double stored[8];  // signed char, unsigned char, short, unsigned short, int, unsigned int, float, double
};

template <typename T>
class StoreRule : public ::testing::Test {};
TYPED_TEST_SUITE(StoreRule, ElementTypes);

TYPED_TEST(StoreRule, InvertStoresItsFloatResultByTheElementType) {
  // The first row gives 0 + 300 - 0 = 300, which is 300 - 256 = 44 in both 8-bit types. The second
  // gives -10 + 0 - 5 = -15, or 256 - 15 = 241, 65536 - 15 = 65521 and 2^32 - 15 in the unsigned
  // types; its 5 lies above the range and is still not clipped. The rows with 0.5 and -0.75 both
  // end at 0 in integers, which tells truncation from rounding down.
  const StoreCase cases[] = {
      {0, 300, 0, {44, 44, 300, 300, 300, 300, 300, 300}},
      {-10, 0, 5, {-15, 241, -15, 65521, -15, 4294967281.0, -15, -15}},
      {0, 0.5f, 0, {0, 0, 0, 0, 0, 0, 0.5, 0.5}},
      {-0.75f, 0, 0, {0, 0, 0, 0, 0, 0, -0.75, -0.75}},
      {0, 0.1f, 0, {0, 0, 0, 0, 0, 0, 0.1f, static_cast<double>(0.1f)}},
  };
  for (const StoreCase& c : cases) {
    Image<TypeParam> image;
    makeRow(image, {c.value}, c.min, c.max);
    image.invert();
    EXPECT_EQ(elements(image)[0], c.stored[typeColumn<TypeParam>()]) << c.min << " " << c.max << " " << c.value;
  }
}

struct WindowCase {
  float min, max;
  std::vector<float> values;
  bool inverse;
  std::vector<double> expected;
};

TEST(ApplyWindowLevel, ClipsToChannelZerosRangeAndShiftsOrMirrors) {
  // A value is clipped first, then gives value - min, or max - value when inverse. In 50 to 100,
  // 20 becomes 50 and gives 0 or 50, while 250 becomes 100 and gives 50 or 0. With 50.7 kept
  // whole, 75 would give 24.3 and store 24, so the 25 shows that the bound was truncated. A bound
  // of 300 wrapped to 44 would cut 50 down; clipped to 255 it leaves the row alone.
  const WindowCase uchar[] = {
      {50, 100, {20, 75, 250}, false, {0, 25, 50}},
      {50, 100, {20, 75, 250}, true, {50, 25, 0}},
      {50.7f, 100.9f, {20, 75}, false, {0, 25}},  // bounds truncated first
      {-5.5f, 300, {0, 50, 255}, false, {0, 50, 255}},  // bounds past the type clip at its ends
  };
  for (const WindowCase& c : uchar) {
    Image<unsigned char> image;
    makeRow(image, c.values, c.min, c.max);
    image.applyWindowLevel(c.inverse);
    EXPECT_EQ(elements(image), c.expected) << c.min << " " << c.max << " " << c.inverse;
  }
}

TEST(ApplyWindowLevel, IntegerDifferencesWrapAndFloatOnesAreExact) {
  Image<signed char> narrow;
  // Clipping leaves -100, 0, 100 and 100. Subtracting -100 gives 0, 100, 200 and 200, and 200 -
  // 256 = -56 in a signed char.
  makeRow(narrow, {-128, 0, 100, 127}, -100, 100);
  narrow.applyWindowLevel(false);
  EXPECT_EQ(elements(narrow), (std::vector<double>{0, 100, -56, -56}));

  Image<float> real;
  makeRow(real, {0, 1.25f, 3}, 0.5f, 2.5f);
  real.applyWindowLevel(false);
  EXPECT_EQ(elements(real), (std::vector<double>{0, 0.75, 2}));

  Image<double> wide;
  makeRow(wide, {0.5f, 2}, 0.1f, 2.5f);
  // Written straight into the data because setValue takes a float, which would round 1/3 before
  // the window sees it.
  wide.getData()[1] = 1.0 / 3.0;
  wide.applyWindowLevel(true);
  EXPECT_EQ(wide.getData()[0], static_cast<double>(2.5f) - 0.5);
  EXPECT_EQ(wide.getData()[1], static_cast<double>(2.5f) - 1.0 / 3.0);  // in double, the bound widened
}

TEST(ApplyWindowLevel, EveryChannelUsesChannelZerosRangeWhichStaysAsItWas) {
  ImageProbe<int> image;
  makeIndexed(image);
  image.setRange(10, 20, 0);
  // Channel 1 gets a range of its own so that using it would show: codes from 0 to 1000 would then
  // come out unchanged instead of cut to 10 to 20 and shifted to 0 to 10.
  image.setRange(0, 1000, 1);
  testsupport::CapturedStreams streams;
  image.applyWindowLevel(false);
  EXPECT_EQ(streams.out(), "Window/Level setting applied\n");
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    const int code = indexedCode(x, y, z, t, c);
    ASSERT_EQ(image.getElement(x, y, z, t, c), code < 10 ? 0 : code > 20 ? 10 : code - 10);
  });
  EXPECT_EQ(image.getMin(0), 10.0f);
  EXPECT_EQ(image.getMax(0), 20.0f);
}

// The two refusals differ: one image has dimensions but zero channels, the other had values and a
// range before its data was freed. The capture starts after both are set up, so the expected text
// is the four messages in call order.
TEST(ValueMapRefusals, ImagesWithoutValuesOrChannels) {
  Image<float> noChannels;
  noChannels.initialize(3, 1, 1, 1, 0);
  Image<float> freed;
  makeRow(freed, {1, 2}, 0, 2);
  freed.freeData();
  testsupport::CapturedStreams streams;
  noChannels.invert();
  noChannels.applyWindowLevel(false);
  freed.invert();
  freed.applyWindowLevel(true);
  EXPECT_EQ(streams.out(),
            "Error in invert: the image has no channels\n"
            "Error in applyWindowLevel: the image has no channels\n"
            "Error in invert: the image has no values\n"
            "Error in applyWindowLevel: the image has no values\n");
}

}  // namespace
