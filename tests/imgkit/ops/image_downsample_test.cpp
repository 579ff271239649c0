// Reduction by whole factors: box means, the store rule, and the two ways of
// handing back the result.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"
#include "tests/imgkit/indexed_image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <typename T>
class Downsample : public ::testing::Test {
 protected:
  testsupport::CapturedStreams streams;
};
TYPED_TEST_SUITE(Downsample, ElementTypes);

// The indexed image by (2, 2, 1, 2): row y = 2 is left over and dropped. Each
// mean is the index of the block's centre, c + 2 (2X + 0.5) + 8 * 0.5 + 24 Z
// + 48 * 0.5, a whole number every type holds exactly.
TYPED_TEST(Downsample, NewImageHoldsTheBlockMeansAndTheSourceStays) {
  ImageProbe<TypeParam> image;
  makeIndexed(image);
  image.setSpacing(1.0f, 2.0f, 3.0f, 4.0f);
  image.setRange(0.0f, 95.0f, 0);
  std::unique_ptr<ImageBase> reduced(image.downsample(2, 2, 1, 2, true));
  ASSERT_NE(reduced, nullptr);
  ASSERT_EQ(reduced->getDataType(), image.getDataType());
  EXPECT_EQ(reduced->getDim(0), 2);
  EXPECT_EQ(reduced->getDim(1), 1);
  EXPECT_EQ(reduced->getDim(2), 2);
  EXPECT_EQ(reduced->getDim(3), 1);
  EXPECT_EQ(reduced->getChannels(), kIndexedChannels);
  EXPECT_EQ(reduced->getSpacing(0), 2.0f);
  EXPECT_EQ(reduced->getSpacing(1), 4.0f);
  EXPECT_EQ(reduced->getSpacing(2), 3.0f);
  EXPECT_EQ(reduced->getSpacing(3), 8.0f);
  EXPECT_EQ(reduced->getMax(0), 0.0f);  // the zeros of a fresh image
  for (int z = 0; z < 2; ++z)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < kIndexedChannels; ++c) {
        EXPECT_EQ(reduced->getValue(x, 0, z, 0, c), c + 4 * x + 24 * z + 29) << x << " " << z << " " << c;
      }

  EXPECT_EQ(this->streams.out(), "");
  EXPECT_EQ(image.getDim(1), 3);
  EXPECT_EQ(image.getSpacing(0), 1.0f);
  forEachIndexedValue([&](int x, int y, int z, int t, int c) {
    ASSERT_EQ(image.getElement(x, y, z, t, c), indexedCode(x, y, z, t, c));
  });
}

TYPED_TEST(Downsample, InPlaceSwapsTheBufferMultipliesTheSpacingAndSaysSo) {
  ImageProbe<TypeParam> image;
  makeIndexed(image);
  image.setSpacing(1.0f, 2.0f, 3.0f, 4.0f);
  image.setRange(0.0f, 95.0f, 1);
  EXPECT_EQ(image.downsample(2, 2, 1, 2, false), nullptr);
  EXPECT_EQ(this->streams.out(), "Image downsampled, new size 2 x 1 x 2\n");
  EXPECT_EQ(image.getDim(0), 2);
  EXPECT_EQ(image.getDim(1), 1);
  EXPECT_EQ(image.getDim(2), 2);
  EXPECT_EQ(image.getDim(3), 1);
  EXPECT_EQ(image.stride(), 4);
  EXPECT_EQ(image.sliceSize(), 4);
  EXPECT_EQ(image.frameSize(), 8);
  EXPECT_EQ(image.imageSize(), 8);
  EXPECT_EQ(image.getSpacing(0), 2.0f);
  EXPECT_EQ(image.getSpacing(3), 8.0f);
  EXPECT_EQ(image.getMax(1), 95.0f);  // ranges stay
  EXPECT_EQ(image.getValue(1, 0, 1, 0, 1), 1 + 4 + 24 + 29);
}

// One block of two or four values per row of the table, stored by the store
// rule and then averaged in float: truncated toward zero for integers, and
// wrapped where the float mean leaves the type (two unsigned ints near 2^32
// both read as 2^32).
struct BlockCase {
  float values[4];
  int count;
  double mean[8];  // signed char, unsigned char, short, unsigned short, int, unsigned int, float, double
};

TYPED_TEST(Downsample, MeansAreStoredByTheStoreRule) {
  const BlockCase cases[] = {
      {{1, 2, 2, 2}, 4, {1, 1, 1, 1, 1, 1, 1.75, 1.75}},
      {{-1, -2}, 2, {-1, 254, -1, 65534, -1, 0, -1.5, -1.5}},
      {{0.1f, 0.2f}, 2, {0, 0, 0, 0, 0, 0, (0.1f + 0.2f) / 2.0f, static_cast<double>((0.1f + 0.2f) / 2.0f)}},
  };
  for (const BlockCase& block : cases) {
    Image<TypeParam> image;
    image.initialize(block.count, 1, 1, 1, 1);
    for (int i = 0; i < block.count; ++i) image.setValue(block.values[i], i, 0, 0, 0, 0);
    std::unique_ptr<ImageBase> reduced(image.downsample(block.count, 1, 1, 1, true));
    const TypeParam mean = static_cast<Image<TypeParam>&>(*reduced).getElement(0, 0, 0, 0, 0);
    EXPECT_EQ(static_cast<double>(mean), block.mean[typeColumn<TypeParam>()]) << block.values[0];
  }
}

TEST(Downsample, FiveByFourDropsTheFifthColumn) {
  Image<float> image;
  image.initialize(5, 4, 1, 1, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) image.setValue(static_cast<float>(10 * y + x), x, y, 0, 0, 0);
  image.setValue(1000.0f, 4, 0, 0, 0, 0);
  std::unique_ptr<ImageBase> reduced(image.downsample(2, 2, 1, 1, true));
  ASSERT_EQ(reduced->getDim(0), 2);
  ASSERT_EQ(reduced->getDim(1), 2);
  EXPECT_EQ(reduced->getValue(0, 0, 0, 0, 0), 5.5f);
  EXPECT_EQ(reduced->getValue(1, 0, 0, 0, 0), 7.5f);
  EXPECT_EQ(reduced->getValue(1, 1, 0, 0, 0), 27.5f);
}

TEST(Downsample, RefusesFactorsBelowOneAndLeavesTheImage) {
  ImageProbe<unsigned char> image;
  makeIndexed(image);
  testsupport::CapturedStreams streams;
  const int factors[][4] = {{0, 1, 1, 1}, {1, -2, 1, 1}, {1, 1, 1, 0}};
  for (const auto& f : factors) {
    EXPECT_EQ(image.downsample(f[0], f[1], f[2], f[3], true), nullptr);
    EXPECT_EQ(image.downsample(f[0], f[1], f[2], f[3], false), nullptr);
  }
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += "Error in downsample: every factor must be at least 1\n";
  EXPECT_EQ(streams.out(), expected);
  EXPECT_EQ(image.imageSize(), 96);
  EXPECT_EQ(image.getElement(3, 2, 1, 1, 1), 95);
}

TEST(Downsample, AnImageWithoutValuesGivesNullAndStaysSilent) {
  Image<short> image;
  testsupport::CapturedStreams streams;
  EXPECT_EQ(image.downsample(2, 2, 1, 1, true), nullptr);
  EXPECT_EQ(image.downsample(2, 2, 1, 1, false), nullptr);
  EXPECT_EQ(streams.out(), "");
}

TEST(Downsample, ABlockLargerThanTheImageLeavesNoValues) {
  Image<short> image;
  image.initialize(3, 3, 1, 1, 1);
  testsupport::CapturedStreams streams;
  std::unique_ptr<ImageBase> reduced(image.downsample(4, 1, 1, 1, true));
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->getDim(0), 0);
  EXPECT_EQ(static_cast<Image<short>&>(*reduced).getData(), nullptr);
  image.downsample(4, 1, 1, 1, false);
  EXPECT_EQ(image.getDim(0), 0);
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(streams.out(), "Image downsampled, new size 0 x 3 x 1\n");
}

}  // namespace
