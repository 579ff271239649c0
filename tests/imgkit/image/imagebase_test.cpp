// What ImageBase keeps for every element type: ranges, spacing, the factory,
// aligned buffers and a geometry that cannot be held.
#include "imgkit/image/alignedalloc.h"
#include "imgkit/image/createimage.h"
#include "imgkit/image/imagebase.h"
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

namespace {

// Checks that an image's ranges, sizes and spacing read back as they were set, and that sizes it
// cannot hold leave it empty. ImageProbe opens the range table and the counters, so a test can
// compare stored state with what the getters report. A range can be stored only after initialize,
// because before it there are no channels. The later tests cover the factory, whose result the
// caller owns, and the aligned blocks, one of which ends up owned by an image through setData.
TEST(ChannelRanges, SetRangeAndWindowLevelKeepAllFourFieldsConsistent) {
  struct Case {
    bool isWindowLevel;
    float a, b;
    ChannelRange expected;
  };
  // Both setters fill the same four fields: width is max - min and center is (min + max) / 2.
  // Window 1 at level 0 therefore gives 0 - 0.5 and 0 + 0.5. All these numbers are exact in
  // binary, so EXPECT_EQ may compare the floats.
  const Case cases[] = {
      {false, 10, 20, {10, 15, 10, 20}},
      {true, 10, 15, {10, 15, 10, 20}},
      {false, -3, 5, {8, 1, -3, 5}},
      {true, 1, 0, {1, 0, -0.5f, 0.5f}},
  };
  ImageProbe<short> image;
  // Two channels, so that channel 0 can show whether a write to channel 1 spills over.
  image.initialize(1, 1, 1, 1, 2);
  for (const Case& c : cases) {
    if (c.isWindowLevel) {
      image.setWindowLevel(c.a, c.b, 1);
    } else {
      image.setRange(c.a, c.b, 1);
    }
    const ChannelRange& r = image.range(1);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.center, c.expected.center);
    EXPECT_EQ(r.min, c.expected.min);
    EXPECT_EQ(r.max, c.expected.max);
    EXPECT_EQ(image.getMin(1), c.expected.min);
    EXPECT_EQ(image.getMax(1), c.expected.max);
  }
  EXPECT_EQ(image.range(0).max, 0.0f);  // the other channel is untouched
}

TEST(ChannelRanges, ChannelsOutsideTheImageAreIgnored) {
  ImageProbe<float> image;
  EXPECT_EQ(image.getMin(0), 0.0f);  // no channels, no range table
  // Runs before initialize, when there is no table to write to, so the call must do nothing.
  image.setRange(1, 2, 0);
  image.initialize(2, 2, 1, 1, 1);
  // With one channel, index 1 is the first past the end; without a bounds check the write would
  // land beside the table.
  image.setRange(1, 2, 1);
  image.setWindowLevel(1, 2, -1);
  EXPECT_EQ(image.getMax(1), 0.0f);
  EXPECT_EQ(image.getMin(-1), 0.0f);
  EXPECT_EQ(image.range(0).max, 0.0f);
}

TEST(ImageGeometry, SpacingAndSizesReadBack) {
  ImageProbe<int> image;
  // Spacing is 1 even before initialize.
  EXPECT_EQ(image.getSpacing(2), 1.0f);
  image.initialize(5, 4, 3, 2, 1);
  image.setSpacing(0.5f, 0.25f, 2, 3);
  EXPECT_EQ(image.getDimX(), 5);
  EXPECT_EQ(image.getDimY(), 4);
  EXPECT_EQ(image.getDimZ(), 3);
  EXPECT_EQ(image.getDim(3), 2);
  EXPECT_EQ(image.getChannels(), 1);
  EXPECT_EQ(image.getSpacing(1), 0.25f);
  EXPECT_EQ(image.getSpacing(3), 3.0f);
  EXPECT_EQ(image.placeholder(nullptr), 0);
}

TEST(ImageGeometry, SizeBeyondWhatAnIntCountsLeavesAnEmptyImage) {
  struct Case {
    int dx, dy, dz, dt, channels;
  };
  // The first overflows int in the values, the last already in the row; the
  // largest overflow even 64 bits on the way, which must be caught, not computed.
  const Case cases[] = {{65536, 65536, 1, 1, 1},
                        {INT_MAX, 2, 1, 1, 1},
                        {1 << 20, 1 << 20, 1 << 20, 1 << 20, 1},
                        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    ImageProbe<double> image;
    testsupport::CapturedStreams streams;
    // A refused geometry returns 0, prints one line and leaves every size at 0. The first case
    // asks for 2^32 values, the third for 2^80.
    EXPECT_EQ(image.initialize(c.dx, c.dy, c.dz, c.dt, c.channels), 0);
    EXPECT_EQ(streams.out(), "Error while initializing!\n");
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.imageSize(), 0);
    EXPECT_EQ(image.getDimX(), 0);
    // Neither call may touch memory here, since the buffer is null.
    image.computeRange();
    image.swapByteOrder();
    EXPECT_EQ(image.getMin(0), 0.0f);
  }
}

TEST(CreateImage, MakesAnEmptyImageForEachOfTheEightCodesOnly) {
  const int codes[] = {kTypeByte, kTypeUnsignedByte, kTypeShort, kTypeUnsignedShort,
                       kTypeInt,  kTypeUnsignedInt,  kTypeFloat, kTypeDouble};
  for (int code : codes) {
    std::unique_ptr<ImageBase> image(createImage(code));
    ASSERT_NE(image, nullptr) << code;
    EXPECT_EQ(image->getDataType(), code);
    EXPECT_EQ(image->getDimX(), 0);
    EXPECT_EQ(image->getChannels(), 0);
  }
  for (int code : {0, 5119, 5127, 5128, 5129, 5131}) EXPECT_EQ(createImage(code), nullptr) << code;
}

TEST(AlignedAlloc, GivesAlignedBlocksAndRefusesNonsense) {
  // Size 0 must still give a block that can be freed; null is kept for refusals.
  for (int size : {0, 1, 15, 16, 17, 1000}) {
    void* block = alignedAlloc(size, 16);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    alignedFree(block);
  }
  // Refused are a negative size, alignment 0, alignment 24, which is no power of two, and a size
  // that overflows 64 bits once alignment padding is added.
  EXPECT_EQ(alignedAlloc(-1, 16), nullptr);
  EXPECT_EQ(alignedAlloc(16, 0), nullptr);
  EXPECT_EQ(alignedAlloc(16, 24), nullptr);
  EXPECT_EQ(alignedAlloc(INT64_MAX, 16), nullptr);
  alignedFree(nullptr);
}

TEST(AlignedAlloc, ZeroedBlocksAreAlignedAndCleared) {
  for (int64_t size : {int64_t{0}, int64_t{17}, int64_t{1} << 20}) {
    auto* block = static_cast<unsigned char*>(alignedAllocZeroed(size, 16));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    // Samples the block: 257 bytes of the 2^20, only the first of the 17, and none for size 0.
    for (int64_t i = 0; i < size; i += 4093) EXPECT_EQ(block[i], 0) << i;
    alignedFree(block);
  }
  auto* wide = static_cast<unsigned char*>(alignedAllocZeroed(100, 64));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(wide[99], 0);
  alignedFree(wide);
  EXPECT_EQ(alignedAllocZeroed(-1, 16), nullptr);
}

TEST(ImageBuffer, SetDataAdoptsTheGivenBuffer) {
  ImageProbe<unsigned short> image;
  image.initialize(2, 1, 1, 1, 1);
  // Not freed in this test, because setData hands the buffer to the image. It holds two values to
  // match the 2 x 1 image.
  auto* buffer = static_cast<unsigned short*>(alignedAlloc(2 * sizeof(unsigned short), 16));
  buffer[0] = 7;
  buffer[1] = 9;
  EXPECT_EQ(image.setData(buffer), 0);
  EXPECT_EQ(image.getData(), buffer);
  EXPECT_EQ(image.getValue(1, 0, 0, 0, 0), 9.0f);
  EXPECT_EQ(image.setData(buffer), 0);  // adopting its own buffer again keeps it
  EXPECT_EQ(image.getValue(0, 0, 0, 0, 0), 7.0f);
}

}  // namespace
