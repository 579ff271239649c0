// Grey levels and colours for display from float arrays, fields and images.
#include "imgkit/helpers/displaybytes.h"
#include "tests/imgkit/filled_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Equal limits of 0 and 0 ask for the range of the data itself: 2 to 8 in the first row, so 4
// becomes (4 - 2) / 6 * 255 = 85. Given limits are used as they stand and values outside them end
// at 0 or 255. Results are cut, not rounded: 0.5 in [0, 1] is 127.5 and is stored as 127. NaN
// gives 0.
TEST(FloatsToTexture8, ScalesTheRangeOntoGreyLevelsAndLimitsOutliers) {
  struct Case {
    std::vector<float> values;
    float min, max;
    Bytes expected;
  };
  const Case cases[] = {
      {{2, 4, 6, 8}, 0, 0, {0, 85, 170, 255}},
      {{5, 5, 5, 5}, 0, 0, {0, 0, 0, 0}},  // the range becomes [5, 6]
      {{-100, 0.5f, 1.5f, 1e30f}, 0, 1, {0, 127, 255, 255}},
      {{NAN, 3, 1e10f, -1e30f}, 2, 4, {0, 127, 255, 0}},
  };
  for (const Case& c : cases) {
    // The 7 marks bytes that the function did not write; the other tests here rely on the same
    // filler.
    Bytes out(4, 7);
    imgkit::floatsToTexture8(c.values.data(), out.data(), 4, 1, c.min, c.max, false);
    EXPECT_EQ(out, c.expected);
  }
}

// A row of width 3 takes 4 bytes in the output, so the second row starts at byte 4 and the padding
// bytes 3 and 7 keep their filler. With limits 0 and 5 each step of 1 is worth 51.
TEST(FloatsToTexture8, RowsArePaddedToAPowerOfTwoAndHalfModeCoversAQuarter) {
  const std::vector<float> values = {0, 1, 2, 3, 4, 5};  // 3 x 2
  Bytes out(8, 7);
  imgkit::floatsToTexture8(values.data(), out.data(), 3, 2, 0, 5, false);
  EXPECT_EQ(out, (Bytes{0, 51, 102, 7, 153, 204, 255, 7}));

  // Width 8 is already a power of two, so array index and byte index agree in this half.
  std::vector<float> large(8 * 4);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<float>(i);
  Bytes half(8 * 4, 7);
  imgkit::floatsToTexture8(large.data(), half.data(), 8, 4, 0, 0, true);
  // Visited are x < 4, y < 2: values 0..3 and 8..11, so 11 is the maximum.
  EXPECT_EQ(half[0], 0);
  // Index 11 is x = 3, y = 1. Had the range been taken from all 32 values, 11 of 31 would give 90
  // here.
  EXPECT_EQ(half[11], 255);
  // Index 4 is x = 4, y = 0, just right of the quarter; index 16 is x = 0, y = 2, just below it.
  EXPECT_EQ(half[4], 7);
  EXPECT_EQ(half[16], 7);
}

// The input is read as pairs, whose lengths here are 5, 0, 10 and one huge value. Unlike the grey
// levels of floatsToTexture8, moderate results outside 0 to 255 wrap: 510 - 256 = 254, -1275 + 5 *
// 256 = 5 and 1275 - 4 * 256 = 251.
TEST(FieldMagnitudeToTexture8, ScalesLengthsAndKeepsTheLowEightBits) {
  const std::vector<float> field = {3, 4, 0, 0, 6, 8, 0, 1e30f};
  struct Case {
    float min, max;
    Bytes expected;
  };
  const Case cases[] = {
      {0, 5, {255, 0, 254, 255}},  // 10 gives 510: its low byte; 1e30 saturates
      {5, 5, {0, 5, 251, 255}},    // widened to [5, 6]: 0 gives -1275, 10 gives 1275
  };
  for (const Case& c : cases) {
    Bytes out(4, 7);
    imgkit::fieldMagnitudeToTexture8(field.data(), out.data(), 4, 1, c.min, c.max, false);
    EXPECT_EQ(out, c.expected);
  }
  // Limits 0 and 0 select the found range, lengths 0 to 10, so 5 gives 127. The last byte is the
  // padding of width 3.
  const std::vector<float> small = {3, 4, 0, 0, 6, 8};
  Bytes out(4, 7);
  imgkit::fieldMagnitudeToTexture8(small.data(), out.data(), 3, 1, 0, 0, false);
  EXPECT_EQ(out, (Bytes{127, 0, 255, 7}));
}

// The image form takes no limits and finds the range itself, which gives the same bytes as the
// array form with limits 0 and 0.
TEST(ImageMagnitudeToTexture8, ReadsPairsAndStopsWhereTheImageEnds) {
  const auto gradient = filledImage(kTypeFloat, 3, 1, 1, 2, [](int x, int, int, int c) {
    const float pairs[3][2] = {{3, 4}, {0, 0}, {6, 8}};
    return pairs[x][c];
  });
  Bytes out(4, 7);
  imgkit::imageMagnitudeToTexture8(gradient.get(), out.data());
  EXPECT_EQ(out, (Bytes{127, 0, 255, 7}));

  // One channel: 3 x 2 values make 3 pairs, enough for the first row only.
  const auto single = filledImage(kTypeFloat, 3, 2, 1, 1, [](int x, int y, int, int) { return x + 3 * y; });
  // Two padded rows of 4 bytes. The pairs (0, 1), (2, 3) and (4, 5) fill the first row, the
  // shortest one giving 0, and the second row from byte 4 on stays unwritten.
  Bytes rows(8, 7);
  imgkit::imageMagnitudeToTexture8(single.get(), rows.data());
  EXPECT_EQ(rows[4], 7);
  EXPECT_EQ(rows[7], 7);
  EXPECT_EQ(rows[0], 0);
}

// Each channel is scaled by its own range, so 0 to 4, 10 to 20 and -1 to 1 all spread over 0 to
// 255. With two channels blue repeats green, and with one all three colours are equal. The row
// with 4 channels still steps through the values three at a time.
TEST(ChannelsToRgba, ChannelsBecomeRedGreenBlueAndAZero) {
  struct Case {
    int channels;
    std::vector<float> values;  // two pixels
    Bytes expected;
  };
  const Case cases[] = {
      {3, {0, 10, -1, 4, 20, 1}, {0, 0, 0, 0, 255, 255, 255, 0}},
      {2, {0, 10, 4, 20}, {0, 0, 0, 0, 255, 255, 255, 0}},
      {2, {0, 20, 4, 10}, {0, 255, 255, 0, 255, 0, 0, 0}},
      {1, {2, 6}, {0, 0, 0, 0, 255, 255, 255, 0}},
      {4, {0, 10, -1, 4, 20, 1}, {0, 0, 0, 0, 255, 255, 255, 0}},
      {3, {7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},  // widened to [7, 8]
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    // The image supplies the channel count; the values come from the separate array. The last
    // argument, false, has the ranges found from those values.
    Image<float> image;
    image.initialize(2, 1, 1, 1, c.channels);
    Bytes out(8, 7);
    imgkit::channelsToRgba(c.values.data(), out.data(), 2, 1, &image, false);
    EXPECT_EQ(out, c.expected);
  }
}

// With the last argument true the ranges stored in the image apply: 50 in [0, 100] gives 127,
// while 150 and -20 are limited to 255 and 0.
TEST(ChannelsToRgba, ImageRangesAreUsedAsTheyAreAndAnEmptyOneGivesZero) {
  Image<float> image;
  image.initialize(2, 1, 1, 1, 3);
  image.setRange(0, 100, 0);
  // An empty range is not widened here: 99 gives 0, where a range of [5, 6] would have given 255.
  image.setRange(5, 5, 1);
  image.setRange(-10, 10, 2);
  const std::vector<float> values = {50, 5, 10, 150, 99, -20};
  Bytes out(8, 7);
  imgkit::channelsToRgba(values.data(), out.data(), 2, 1, &image, true);
  EXPECT_EQ(out, (Bytes{127, 0, 255, 0, 255, 0, 0, 0}));

  // This image was never initialised, so the call has to return without writing to the output.
  Image<float> none;
  Bytes untouched(8, 7);
  imgkit::channelsToRgba(values.data(), untouched.data(), 2, 1, &none, false);
  EXPECT_EQ(untouched, Bytes(8, 7));
}

}  // namespace
