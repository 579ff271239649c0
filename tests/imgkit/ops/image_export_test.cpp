// The first volume, or one slice of one channel, as 8- and 16-bit texture
// data: scaling through the ranges, padding, and what the exports refuse.
#include "tests/support/captured_streams.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct LevelCase {
  float min, max, value;
  int level8, level16;
};

// A one-value float image in [min, max] through both texture exports.
TEST(TextureExport, ScalesThroughTheRangeClampsAndNeverDividesByZero) {
  const LevelCase cases[] = {
      {0, 1, 0.5f, 127, 32767},
      {0.1f, 0.7f, 0.7f, 255, 65535},  // in float this maximum maps to 254 and 65534
      {0, 0.3f, 0.3f, 255, 65535},
      {10, 20, 25, 255, 65535},
      {10, 20, 5, 0, 0},
      {10, 20, NAN, 0, 0},
      {10, 20, INFINITY, 255, 65535},
      {4, 4, 4, 0, 0},  // a constant image: the range has no width
      {4, 4, 9, 0, 0},
      {20, 10, 12.5f, 191, 49151},  // a reversed range maps downwards
  };
  for (const LevelCase& c : cases) {
    Image<float> image;
    image.initialize(1, 1, 1, 1, 1);
    image.getData()[0] = c.value;
    image.setRange(c.min, c.max, 0);
    std::unique_ptr<unsigned char[]> bytes(image.toTexture8(nullptr, false));
    std::unique_ptr<unsigned short[]> words(image.toTexture16(nullptr, false));
    EXPECT_EQ(bytes[0], c.level8) << c.min << " " << c.max << " " << c.value;
    EXPECT_EQ(words[0], c.level16) << c.min << " " << c.max << " " << c.value;
  }
}

TEST(TextureExport, InterleavesTheChannelsOfTheFirstVolumeOnly) {
  Image<short> image;
  image.initialize(2, 1, 1, 2, 3);
  const short values[] = {0, 10, 100, 20, 5, 50, 99, 99, 99, 99, 99, 99};
  std::copy(std::begin(values), std::end(values), image.getData());
  image.setRange(0, 20, 0);
  image.setRange(0, 10, 1);
  image.setRange(0, 100, 2);
  std::unique_ptr<unsigned char[]> texels(image.toTexture8(nullptr, false));
  const unsigned char expected[] = {0, 255, 255, 255, 127, 127};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texels[i], expected[i]) << i;
}

TEST(TextureExport, PowerOfTwoPadsWidthHeightAndDepthWithZeros) {
  Image<unsigned char> image;
  image.initialize(3, 3, 3, 1, 1);
  for (int i = 0; i < 27; ++i) image.getData()[i] = 255;
  image.setRange(0, 255, 0);
  std::vector<unsigned char> texels(4 * 4 * 4, 77);  // a caller's buffer: every entry is written
  ASSERT_EQ(image.toTexture8(texels.data(), true), texels.data());
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(texels[x + 4 * (y + 4 * z)], x < 3 && y < 3 && z < 3 ? 255 : 0) << x << y << z;
      }
}

class Slice8 : public ::testing::Test {
 protected:
  // 3 x 2 voxels, 3 slices, 2 channels: channel c of voxel (x, y, z) holds
  // 100 c + 10 z + 3 y + x, so every byte names where it was read.
  void SetUp() override {
    image.initialize(3, 2, 3, 1, 2);
    for (int z = 0; z < 3; ++z)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
          for (int c = 0; c < 2; ++c) image.setValue(100.0f * c + 10.0f * z + 3.0f * y + x, x, y, z, 0, c);
    image.setRange(0, 255, 0);
    image.setRange(0, 255, 1);
  }

  void expectSlice(const unsigned char* bytes, int rowLength, int z, int c) const {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(bytes[x + rowLength * y], 100 * c + 10 * z + 3 * y + x) << x << y;
  }

  Image<float> image;
};

TEST_F(Slice8, ReadsTheAskedChannelOfTheAskedSlice) {
  for (int z = 0; z < 3; ++z)
    for (int c = 0; c < 2; ++c) {
      std::unique_ptr<unsigned char[]> bytes(image.getSlice8(nullptr, z, c, false));
      expectSlice(bytes.get(), 3, z, c);
    }
  std::unique_ptr<unsigned char[]> wrapped(image.getSlice8(nullptr, 3, 1, false));  // slice D is slice 0
  expectSlice(wrapped.get(), 3, 0, 1);
}

TEST_F(Slice8, PaddedRowsLeaveTheCallersBytesAndZeroANewBuffer) {
  std::vector<unsigned char> mine(4 * 2, 77);
  image.getSlice8(mine.data(), 2, 1, true);
  expectSlice(mine.data(), 4, 2, 1);
  EXPECT_EQ(mine[3], 77);
  EXPECT_EQ(mine[7], 77);

  std::unique_ptr<unsigned char[]> fresh(image.getSlice8(nullptr, 2, 1, true));
  expectSlice(fresh.get(), 4, 2, 1);
  EXPECT_EQ(fresh[3], 0);
  EXPECT_EQ(fresh[7], 0);
}

TEST_F(Slice8, RefusesSlicesAndChannelsOutsideTheImage) {
  testsupport::CapturedStreams streams;
  EXPECT_EQ(image.getSlice8(nullptr, -1, 0, false), nullptr);
  EXPECT_EQ(image.getSlice8(nullptr, 0, 2, false), nullptr);
  EXPECT_EQ(image.getSlice8(nullptr, 0, -1, false), nullptr);
  EXPECT_EQ(streams.out(),
            "Error in getSlice8: the slice is outside the image\n"
            "Error in getSlice8: the channel is outside the image\n"
            "Error in getSlice8: the channel is outside the image\n");
}

// A geometry that a header can claim: padded to powers of two its entries
// pass what an int counts, so the exports refuse before they read a value.
class ClaimedGeometry : public Image<unsigned char> {
 public:
  ClaimedGeometry(int w, int h, int d) {
    initialize(1, 1, 1, 1, 1);
    const int dim[4] = {w, h, d, 1};
    setGeometry(dim);
  }
};

TEST(ExportRefusals, OversizedExportsAndImagesWithoutValues) {
  ClaimedGeometry huge((1 << 20) + 1, (1 << 9) + 1, 3);
  ClaimedGeometry wide((1 << 30) + 1, 1, 1);
  Image<float> noChannels;
  noChannels.initialize(2, 2, 1, 1, 0);
  Image<float> freed;
  freed.initialize(2, 2, 1, 1, 1);
  freed.freeData();
  testsupport::CapturedStreams streams;
  EXPECT_EQ(huge.toTexture8(nullptr, true), nullptr);
  EXPECT_EQ(huge.toTexture16(nullptr, true), nullptr);
  EXPECT_EQ(wide.getSlice8(nullptr, 0, 0, true), nullptr);
  EXPECT_EQ(noChannels.toTexture8(nullptr, false), nullptr);
  EXPECT_EQ(freed.toTexture16(nullptr, false), nullptr);
  EXPECT_EQ(freed.getSlice8(nullptr, 0, 0, false), nullptr);
  EXPECT_EQ(streams.out(),
            "Error in toTexture8: the result would be too large\n"
            "Error in toTexture16: the result would be too large\n"
            "Error in getSlice8: the result would be too large\n"
            "Error in toTexture8: the image has no channels\n"
            "Error in toTexture16: the image has no values\n"
            "Error in getSlice8: the image has no values\n");
}

}  // namespace
