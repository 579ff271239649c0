// Reading BMP files built byte by byte in the test, and refusing bad ones.
#include "imgkit/files/bmpimage.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temporary_home.h"
#include "tests/imgkit/files/bad_bmp_files.h"
#include "tests/imgkit/files/bmp_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Describes a picture as header fields and rows, writes its bytes to a temporary file, passes that
// file to readBmp and compares the decoded image with the same rows. A probe subclass exposes
// depth, palette and stride and copies out single image rows. The fixture keeps one image object
// across the reads of a test, so what an earlier read left behind stays visible; the spacing and
// bad-file tests depend on that. Rows are numbered in file order, so with a positive height image
// row y equals stored row height - 1 - y.
class BmpProbe : public BmpImage {
 public:
  int bitsPerPixel() const { return m_bits_per_pixel; }
  int paletteSize() const { return m_palette_size; }
  const unsigned char* palette() const { return m_palette.get(); }
  int stride() const { return m_stride; }
  // Copies m_stride bytes with no range check, so y must lie below the image height and the image
  // must hold pixels.
  std::vector<uint8_t> row(int y) const {
    return std::vector<uint8_t>(getData() + y * m_stride, getData() + (y + 1) * m_stride);
  }
};

class BmpRead : public ::testing::Test {
 protected:
  // Repeated calls overwrite the same file and read into the same image.
  int read(const std::vector<uint8_t>& bytes) {
    writeFile(path, bytes);
    return image.readBmp(path.c_str());
  }
  int read(const BmpBytes& bmp) { return read(bmp.bytes()); }

  // Must stay declared before path, whose initializer calls folder.file(): members are set up in
  // declaration order.
  testsupport::TemporaryFolder folder;
  std::string path = folder.file("picture.bmp");
  BmpProbe image;
};

TEST_F(BmpRead, BottomUpRowsLandTopFirstWithOddWidths) {
  // Rows of 9 and 15 bytes are padded to 12 and 16 in the file, so a stride of 3 * width shows
  // that the padding was dropped.
  for (int width : {3, 5}) {
    ASSERT_EQ(read(picture(width, 2, 24)), 1) << width;
    EXPECT_EQ(image.getDimX(), width);
    EXPECT_EQ(image.getDimY(), 2);
    EXPECT_EQ(image.getDimZ(), 1);
    EXPECT_EQ(image.getChannels(), 3);
    EXPECT_EQ(image.stride(), 3 * width);
    EXPECT_EQ(image.bitsPerPixel(), 24);
    // The first stored row is the bottom of the picture.
    EXPECT_EQ(image.row(0), storedRow(1, width, 3));
    EXPECT_EQ(image.row(1), storedRow(0, width, 3));
  }
}

TEST_F(BmpRead, NegativeHeightStoresTheTopRowFirst) {
  ASSERT_EQ(read(picture(5, -2, 24)), 1);
  EXPECT_EQ(image.getDimY(), 2);
  EXPECT_EQ(image.row(0), storedRow(0, 5, 3));
  EXPECT_EQ(image.row(1), storedRow(1, 5, 3));
}

TEST_F(BmpRead, PixelBytesKeepTheirFileOrder) {
  BmpBytes bmp;
  bmp.width = 1;
  bmp.height = 1;
  bmp.rows = {{0, 0, 255}};  // pure red: blue, green, red
  ASSERT_EQ(read(bmp), 1);
  EXPECT_EQ(image.row(0), (std::vector<uint8_t>{0, 0, 255}));
}

TEST_F(BmpRead, SixteenAndThirtyTwoBitFilesKeepTheirBytesPerPixel) {
  for (int bits : {16, 32}) {
    ASSERT_EQ(read(picture(3, 2, bits)), 1);
    EXPECT_EQ(image.getChannels(), bits / 8);
    EXPECT_EQ(image.row(0), storedRow(1, 3, bits / 8));
  }
}

TEST_F(BmpRead, EightBitFilesReadTheirPaletteAndIndices) {
  struct Case {
    uint32_t coloursUsed;
    int entries;
  };
  // A count of 0 stands for the full 256 entries of an 8-bit file. Row 1 holds the indices 51 to
  // 55, which lie beyond the 16-entry palette and must still come through unchanged.
  for (const Case& c : {Case{16, 16}, Case{0, 256}, Case{256, 256}}) {
    BmpBytes bmp = picture(5, 2, 8);
    bmp.coloursUsed = c.coloursUsed;
    bmp.palette = testPalette(c.entries);
    ASSERT_EQ(read(bmp), 1) << c.coloursUsed;
    EXPECT_EQ(image.getChannels(), 1);
    EXPECT_EQ(image.bitsPerPixel(), 8);
    ASSERT_EQ(image.paletteSize(), c.entries);
    EXPECT_EQ(std::memcmp(image.palette(), bmp.palette.data(), bmp.palette.size()), 0);
    EXPECT_EQ(image.row(0), storedRow(1, 5, 1));
  }
}

TEST_F(BmpRead, LargerInfoHeadersAndGapsFollowTheDataOffset) {
  BmpBytes wide = picture(3, 2, 24);
  wide.infoHeaderSize = 124;
  ASSERT_EQ(read(wide), 1);
  EXPECT_EQ(image.row(0), storedRow(1, 3, 3));

  BmpBytes indexed = picture(3, 2, 8);
  // The palette now starts at 14 + 124 = 138 instead of 54, so it has to be located from the
  // header's own size field.
  indexed.infoHeaderSize = 124;
  indexed.coloursUsed = 4;
  indexed.palette = testPalette(4);
  ASSERT_EQ(read(indexed), 1);
  EXPECT_EQ(std::memcmp(image.palette(), indexed.palette.data(), 16), 0);
  EXPECT_EQ(image.row(1), storedRow(0, 3, 1));

  BmpBytes masked = picture(2, 2, 32);
  masked.gapBeforePixels = 12;  // colour masks before the pixels
  ASSERT_EQ(read(masked), 1);
  EXPECT_EQ(image.row(0), storedRow(1, 2, 4));
}

TEST_F(BmpRead, UnusableDataOffsetsFallBackToRightAfterThePalette) {
  // 0 and 20 point into the 54 header bytes, and 100000 lies past the end of the 78-byte file.
  for (uint32_t offset : {0u, 20u, 100000u}) {
    BmpBytes bmp = picture(3, 2, 24);
    bmp.hasOwnDataOffset = true;
    bmp.dataOffset = offset;
    ASSERT_EQ(read(bmp), 1) << offset;
    EXPECT_EQ(image.row(0), storedRow(1, 3, 3)) << offset;
  }
}

TEST_F(BmpRead, PixelsPerMetreGiveThePicturesExtent) {
  BmpBytes bmp = picture(4, 2, 24);
  bmp.xPixelsPerMetre = 2;
  bmp.yPixelsPerMetre = 4;
  ASSERT_EQ(read(bmp), 1);
  // The spacing covers the whole side, not one pixel: 4 pixels / 2 per metre = 2, and 2 / 4 = 0.5.
  EXPECT_EQ(image.getSpacing(0), 2.0f);
  EXPECT_EQ(image.getSpacing(1), 0.5f);
  ASSERT_EQ(read(picture(4, 2, 24)), 1);
  EXPECT_EQ(image.getSpacing(0), 2.0f);  // a field of 0 leaves the spacing
}

TEST_F(BmpRead, MissingPixelBytesReadAsZero) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
  };
  const Case cases[] = {
      {"file cut inside the second row",
       [] {
         std::vector<uint8_t> bytes = picture(3, 2, 24).bytes();
         // Keeps 54 header bytes, the first padded row of 12 and 4 bytes of the second.
         bytes.resize(54 + 12 + 4);
         return bytes;
       }},
      {"pixel-data size field of one row",
       [] {
         BmpBytes bmp = picture(3, 2, 24);
         bmp.pixelDataSize = 16;  // the first row and four bytes of the second
         return bmp.bytes();
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read(c.bytes()), 1) << c.name;
    const std::vector<uint8_t> first = storedRow(0, 3, 3);
    std::vector<uint8_t> second = storedRow(1, 3, 3);
    std::fill(second.begin() + 4, second.end(), 0);
    EXPECT_EQ(image.row(1), first) << c.name;
    EXPECT_EQ(image.row(0), second) << c.name;
  }
}

TEST_F(BmpRead, OversizedPixelDataSizeFieldReadsOnlyThePicture) {
  BmpBytes bmp = picture(3, 2, 24);
  bmp.pixelDataSize = 0xFFFFFFFFu;
  ASSERT_EQ(read(bmp), 1);
  EXPECT_EQ(image.row(0), storedRow(1, 3, 3));
}

TEST_F(BmpRead, BadFilesFailAndLeaveTheImage) {
  for (const BadBmpFile& c : kBadBmpFiles) {
    // Reloaded for each bad file, so every case starts from the same intact picture.
    ASSERT_EQ(read(picture(2, 3, 24)), 1);
    EXPECT_EQ(read(c.bytes()), -1) << c.name;
    EXPECT_EQ(image.getDimX(), 2) << c.name;
    EXPECT_EQ(image.getDimY(), 3) << c.name;
    EXPECT_EQ(image.row(2), storedRow(0, 2, 3)) << c.name;
  }
  EXPECT_EQ(image.readBmp(folder.file("missing.bmp").c_str()), -1);
  EXPECT_EQ(image.readBmp(nullptr), -1);
  EXPECT_EQ(image.readBmp(folder.path().c_str()), -1);
  EXPECT_EQ(image.getDimX(), 2);
}

TEST_F(BmpRead, AFifoInThePicturesPlaceFailsAtOnce) {
  testsupport::PlantedFifo fifo(folder.file("fifo.bmp"));
  // Opening a FIFO for reading normally blocks until a writer appears, so the reader has to refuse
  // it without waiting.
  EXPECT_EQ(image.readBmp(folder.file("fifo.bmp").c_str()), -1);
  EXPECT_FALSE(fifo.wasReaderStuck());
}

}  // namespace
