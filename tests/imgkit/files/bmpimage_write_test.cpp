// Writing BMP files: header, palette, rows, and reading them back.
#include "imgkit/image/alignedalloc.h"
#include "imgkit/files/bmpimage.h"
#include "tests/support/temporary_home.h"
#include "tests/imgkit/files/bmp_bytes.h"
#include "tests/imgkit/files/strict_bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Saves images with writeBmp and checks the result at three levels: little-endian header fields
// picked out at their byte offsets, pixel and palette bytes compared with the image in memory, and
// the whole file read back by readBmp or by an independent strict reader. Most pictures start from
// a counting byte pattern handed over through setFromRaw. Images whose depth, channels, palette or
// size contradict each other must be refused with -1. The fixture gives each test its own folder
// and one path, which a later write in the same test replaces.
uint32_t field(const std::vector<uint8_t>& bytes, int offset, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return value;
}

// The setters bring about states that reading a file or setFromRaw would not leave, such as a
// depth that contradicts the channel count.
class BmpProbe : public BmpImage {
 public:
  int paletteSize() const { return m_palette_size; }
  const unsigned char* palette() const { return m_palette.get(); }
  void setBitsPerPixel(int bits) { m_bits_per_pixel = bits; }
  // Changes the count alone; m_palette gains no entries.
  void claimPalette(int entries) { m_palette_size = entries; }
};

// A width x height picture of bytesPerPixel bytes, byte i holding i * 7 + 1.
unsigned char* countingPixels(int width, int height, int bytesPerPixel) {
  const int size = width * height * bytesPerPixel;
  // setFromRaw adopts this very buffer, so the tests that pass it on do not free it.
  auto* data = static_cast<unsigned char*>(alignedAlloc(size, 16));
  // 7 and 256 share no factor, so the first 256 bytes all differ. The largest buffer here has 72,
  // which makes any swapped row or byte show up.
  for (int i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 7 + 1);
  return data;
}

class BmpWrite : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function that
  // returns a value.
  std::vector<uint8_t> written(BmpImage& image) {
    EXPECT_EQ(image.writeBmp(path.c_str()), 1);
    return readFile(path);
  }

  testsupport::TemporaryFolder folder;
  std::string path = folder.file("written.bmp");
};

TEST_F(BmpWrite, TwentyFourBitPicturesRoundTripWithOddWidths) {
  for (int width : {3, 5, 8}) {
    BmpImage image;
    image.setFromRaw(width, 3, 3, countingPixels(width, 3, 3));
    const std::vector<uint8_t> bytes = written(image);
    // Rounds a row up to whole 32-bit words; the division must come before the multiplication.
    // Width 3 gives 103 / 32 = 3 words or 12 bytes, width 5 gives 16, and width 8 gives 24 with no
    // padding.
    const int stride = (24 * width + 31) / 32 * 4;
    ASSERT_EQ(bytes.size(), 54u + stride * 3);
    EXPECT_EQ(field(bytes, 0, 2), 19778u);
    EXPECT_EQ(field(bytes, 10, 4), 54u);  // no palette
    EXPECT_EQ(field(bytes, 14, 4), 40u);
    EXPECT_EQ(field(bytes, 22, 4), 3u);  // positive: bottom row first
    EXPECT_EQ(field(bytes, 28, 2), 24u);
    EXPECT_EQ(field(bytes, 34, 4), static_cast<uint32_t>(stride * 3));
    // The bottom image row comes first, padded with zeros.
    EXPECT_EQ(std::memcmp(&bytes[54], image.getData() + 2 * width * 3, width * 3), 0);
    for (int i = width * 3; i < stride; ++i) EXPECT_EQ(bytes[54 + i], 0);

    BmpImage back;
    ASSERT_EQ(back.readBmp(path.c_str()), 1);
    EXPECT_EQ(back.getDimX(), width);
    EXPECT_EQ(back.getDimY(), 3);
    EXPECT_EQ(back.getChannels(), 3);
    EXPECT_EQ(std::memcmp(back.getData(), image.getData(), width * 9), 0);
  }
}

TEST_F(BmpWrite, OneChannelWithoutPaletteWritesTheGreyRamp) {
  BmpImage image;
  image.setFromRaw(3, 2, 1, countingPixels(3, 2, 1));
  const std::vector<uint8_t> bytes = written(image);
  // 14 + 40 header bytes plus 256 palette entries of 4 bytes.
  EXPECT_EQ(field(bytes, 10, 4), 1078u);
  EXPECT_EQ(field(bytes, 46, 4), 256u);
  ASSERT_EQ(bytes.size(), 1078u + 2 * 4);
  // Entry 2, for example, is stored as 2, 2, 2, 0: equal blue, green and red with a zero reserved
  // byte.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(field(bytes, 54 + 4 * i, 4), i * 0x010101u) << i;

  BmpProbe back;
  ASSERT_EQ(back.readBmp(path.c_str()), 1);
  EXPECT_EQ(back.paletteSize(), 256);
  EXPECT_EQ(std::memcmp(back.getData(), image.getData(), 6), 0);
}

TEST_F(BmpWrite, ShortPaletteIsPaddedToTheFullTable) {
  BmpBytes source;
  source.width = 2;
  source.height = 1;
  source.bitsPerPixel = 8;
  source.coloursUsed = 16;
  source.palette = testPalette(16);
  source.rows = {{3, 15}};
  writeFile(path, source.bytes());
  BmpProbe image;
  ASSERT_EQ(image.readBmp(path.c_str()), 1);
  ASSERT_EQ(image.paletteSize(), 16);

  // This overwrites the source file, so the palette is compared with the copy still held in
  // source.
  const std::vector<uint8_t> bytes = written(image);
  EXPECT_EQ(field(bytes, 10, 4), 1078u);
  EXPECT_EQ(std::memcmp(&bytes[54], source.palette.data(), 64), 0);
  // The 240 entries after the 16 real ones.
  for (size_t i = 54 + 64; i < 1078; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[1078], 3);
  EXPECT_EQ(bytes[1079], 15);
}

TEST_F(BmpWrite, PaletteLeftFromAnEarlierFileIsNotWrittenForTrueColour) {
  BmpBytes indexed;
  indexed.width = 1;
  indexed.height = 1;
  indexed.bitsPerPixel = 8;
  indexed.palette = testPalette(256);
  indexed.rows = {{9}};
  writeFile(path, indexed.bytes());
  BmpProbe image;
  ASSERT_EQ(image.readBmp(path.c_str()), 1);
  // The read left a depth of 8, which writeBmp refuses for three channels, so this write also
  // needs setFromRaw to renew the depth.
  image.setFromRaw(2, 2, 3, countingPixels(2, 2, 3));
  const std::vector<uint8_t> bytes = written(image);
  EXPECT_EQ(field(bytes, 10, 4), 54u);
  // Two rows of 6 bytes, each padded to 8.
  EXPECT_EQ(bytes.size(), 54u + 2 * 8);
}

TEST_F(BmpWrite, BitDepthFollowsTheChannelsWhenNoneWasSet) {
  BmpImage image;
  image.initialize(2, 2, 1, 1, 4);
  EXPECT_EQ(field(written(image), 28, 2), 32u);
}

TEST_F(BmpWrite, ImpossibleImagesAndPathsFailBeforeWriting) {
  BmpProbe mismatched;
  mismatched.setFromRaw(2, 2, 3, nullptr);
  mismatched.setBitsPerPixel(8);
  EXPECT_EQ(mismatched.writeBmp(path.c_str()), -1);
  mismatched.setBitsPerPixel(4);
  EXPECT_EQ(mismatched.writeBmp(path.c_str()), -1);

  BmpProbe claimsPalette;
  claimsPalette.setFromRaw(2, 2, 1, nullptr);
  claimsPalette.claimPalette(16);
  EXPECT_EQ(claimsPalette.writeBmp(path.c_str()), -1);

  BmpImage never;
  EXPECT_EQ(never.writeBmp(path.c_str()), -1);  // no channels at all

  BmpImage good;
  good.setFromRaw(2, 2, 3, nullptr);
  EXPECT_EQ(good.writeBmp(nullptr), -1);
  EXPECT_EQ(good.writeBmp(folder.file("no/such/folder.bmp").c_str()), -1);
  // On Linux this device opens normally and fails on writing, so an error that shows up after a
  // successful open must be reported too.
  EXPECT_EQ(good.writeBmp("/dev/full"), -1);  // the write itself fails
}

// Other programs refuse a file whose header disagrees with it, for example a
// colour count with no colour table behind it.
TEST_F(BmpWrite, EveryDepthPassesAStrictReaderWithItsRowsAndHeaderFields) {
  for (int channels : {1, 2, 3, 4}) {
    for (int width : {1, 3, 8}) {
      BmpImage image;
      image.setFromRaw(width, 2, channels, countingPixels(width, 2, channels));
      const std::vector<uint8_t> bytes = written(image);
      const StrictBmp strict = readStrictBmp(bytes);
      // Must be fatal: a refused file leaves strict.rows empty, and the loop below indexes it.
      ASSERT_EQ(strict.error, "") << channels << " channels, width " << width;
      EXPECT_EQ(strict.bitsPerPixel, 8 * channels);
      EXPECT_EQ(field(bytes, 2, 4), bytes.size());
      EXPECT_EQ(field(bytes, 46, 4), channels == 1 ? 256u : 0u);
      EXPECT_EQ(field(bytes, 26, 2), 1u);
      EXPECT_EQ(strict.palette.size(), channels == 1 ? 1024u : 0u);
      ASSERT_EQ(strict.rows.size(), 2u);
      for (int y = 0; y < 2; ++y) {
        // The strict reader has already put the top row first, so both sides share the same row
        // order.
        const unsigned char* row = image.getData() + y * width * channels;
        EXPECT_EQ(strict.rows[y], std::vector<uint8_t>(row, row + width * channels)) << y;
      }
    }
  }
}

TEST_F(BmpWrite, PicturesWithoutPixelsAreNotWritten) {
  const int sizes[][2] = {{0, 3}, {3, 0}, {0, 0}};
  for (const auto& size : sizes) {
    BmpImage empty;
    empty.setFromRaw(size[0], size[1], 3, nullptr);
    EXPECT_EQ(empty.writeBmp(path.c_str()), -1) << size[0] << " x " << size[1];
    // readFile returns no bytes for a missing file, so this holds when nothing was created.
    EXPECT_TRUE(readFile(path).empty());
  }
}

TEST(BmpSetFromRaw, AdoptsTheBufferOrStartsFromZeros) {
  BmpImage image;
  unsigned char* data = countingPixels(2, 3, 3);
  image.setFromRaw(2, 3, 3, data);
  EXPECT_EQ(image.getData(), data);
  EXPECT_EQ(image.getDimX(), 2);
  EXPECT_EQ(image.getDimY(), 3);
  EXPECT_EQ(image.getChannels(), 3);

  // Reusing the image replaces the adopted buffer with 4 * 1 * 2 = 8 zero bytes.
  image.setFromRaw(4, 1, 2, nullptr);
  ASSERT_NE(image.getData(), nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(image.getData()[i], 0);
}

}  // namespace
