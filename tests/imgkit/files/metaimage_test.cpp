// Saving and loading MetaImage files, and the loader's console report.
#include "imgkit/image/createimage.h"
#include "imgkit/image/image.h"
#include "imgkit/files/imagefiles.h"
#include "tests/support/captured_streams.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temporary_home.h"
#include "tests/imgkit/files/bad_meta_headers.h"
#include "tests/imgkit/files/bmp_bytes.h"
#include "tests/imgkit/image_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Saves images as a text header plus a raw data file and loads them back, and feeds hand-written
// headers to loadImage. Loading is judged twice: by the image returned, or null, and by the text
// the loader printed, which is captured and compared down to the line. The typed tests repeat the
// round trip for each element type, while the MetaImageLoad fixture writes one header file, clears
// the captured text and loads it. Raw files have to be written before the header that names them
// is loaded. The last test checks how the file name decides between the BMP and MetaImage readers.
std::string textOf(const std::string& path) {
  const std::vector<uint8_t> bytes = readFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// writeFile opens the file in binary mode, so the CR LF headers below reach the loader with their
// line ends unchanged.
void writeText(const std::string& path, const std::string& text) {
  writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

template <typename T>
class MetaImageRoundTrip : public ::testing::Test {
 protected:
  testsupport::TemporaryFolder folder;
};

TYPED_TEST_SUITE(MetaImageRoundTrip, ElementTypes);

TYPED_TEST(MetaImageRoundTrip, SavedImagesLoadBackWithADirectoryInTheBase) {
  using T = TypeParam;
  // The second shape has a size of 1 before its last axis, so all four sizes have to be written; a
  // size of 1 may be left out at the end but not in the middle.
  const int dims[][4] = {{3, 2, 2, 1}, {2, 2, 1, 3}};
  for (int channels : {1, 3}) {
    for (const auto& d : dims) {
      Image<T> image;
      image.initialize(d[0], d[1], d[2], d[3], channels);
      // The fourth value stays 1 because the header lists no spacing for trailing axes of size 1,
      // and the loader reports 1 for axes it was not given.
      image.setSpacing(0.5f, 2.0f, 3.0f, 1.0f);
      // putNext ends the loop once the image is full, which leaves i as the number of values
      // stored. Signed types run 10.5, 7.5, 4.5, 1.5, -1.5 and so on, covering negative numbers.
      // With 36 values the extremes are -94.5 and 105.5, which still fit a one-byte type.
      int i = 0;
      while (image.putNext(std::is_signed_v<T> ? 10.5f - 3 * i : 3.0f * i + 0.5f)) ++i;
      // The this-> is required: the test body belongs to a class template, where names from a
      // dependent base are not found otherwise.
      const std::string base = this->folder.file("img");
      ASSERT_EQ(saveMetaImage(base.c_str(), &image), 0);

      // Created after the save, so the captured text comes from loading alone.
      testsupport::CapturedStreams streams;
      std::unique_ptr<ImageBase> loaded(loadImage((base + ".mhd").c_str()));
      ASSERT_NE(loaded, nullptr) << streams.out();
      EXPECT_EQ(loaded->getDataType(), ElementCode<T>::value);
      EXPECT_EQ(loaded->getChannels(), channels);
      for (int axis = 0; axis < 4; ++axis) {
        EXPECT_EQ(loaded->getDim(axis), d[axis]);
        EXPECT_EQ(loaded->getSpacing(axis), image.getSpacing(axis));
      }
      // The cast relies on the loaded element type being T, which the data type check above
      // compares.
      const T* values = static_cast<Image<T>*>(loaded.get())->getData();
      // Comparing the stored bytes keeps the rounding of the .5 values in integer types out of the
      // test.
      EXPECT_EQ(std::memcmp(values, image.getData(), i * sizeof(T)), 0);
      EXPECT_EQ(streams.out().find("Warning"), std::string::npos) << streams.out();
    }
  }
}

TEST(MetaImageSave, WritesTheHeaderLineByLine) {
  testsupport::TemporaryFolder folder;
  Image<unsigned char> image;
  image.initialize(256, 128, 1, 1, 1);
  const std::string base = folder.file("img");
  ASSERT_EQ(saveMetaImage(base.c_str(), &image), 0);
  // Trailing sizes of 1 are dropped, so 256 x 128 x 1 x 1 becomes two dimensions, and a single
  // channel gets no channel line. The data file is named without its folder, as the loader looks
  // for it beside the header.
  EXPECT_EQ(textOf(base + ".mhd"),
            "NDims = 2\n"
            "DimSize = 256 128\n"
            "ElementSpacing = 1.000000 1.000000\n"
            "Position = 0 0\n"
            "ElementByteOrderMSB = False\n"
            "ElementType = MET_UCHAR\n"
            "ElementDataFile = img.raw\n");
  // 256 * 128 values of one byte.
  EXPECT_EQ(std::filesystem::file_size(base + ".raw"), 32768u);

  Image<double> volume;
  volume.initialize(2, 3, 4, 5, 3);
  volume.setSpacing(0.25f, 1, 2, 1);
  // The same base again, so both files of the first image are replaced.
  ASSERT_EQ(saveMetaImage(base.c_str(), &volume), 0);
  EXPECT_EQ(textOf(base + ".mhd"),
            "NDims = 4\n"
            "DimSize = 2 3 4 5\n"
            "ElementSpacing = 0.250000 1.000000 2.000000 1.000000\n"
            "Position = 0 0 0 0\n"
            "ElementByteOrderMSB = False\n"
            "ElementNumberOfChannels = 3\n"
            "ElementType = MET_DOUBLE\n"
            "ElementDataFile = img.raw\n");
}

TEST(MetaImageSave, ReportsWhatCouldNotBeWritten) {
  testsupport::TemporaryFolder folder;
  Image<short> image;
  image.initialize(2, 2, 1, 1, 1);
  EXPECT_EQ(saveMetaImage(folder.file("no/such/img").c_str(), &image), 1);
  EXPECT_EQ(saveMetaImage(folder.file("img").c_str(), nullptr), 1);
  EXPECT_EQ(saveMetaImage(nullptr, &image), 1);
  // The raw file's name is taken by a folder: the header is written, the data is not.
  std::filesystem::create_directory(folder.file("blocked.raw"));
  // The header is written before the data, so a failure at this point leaves a header without its
  // raw file.
  EXPECT_EQ(saveMetaImage(folder.file("blocked").c_str(), &image), 1);
  EXPECT_TRUE(std::filesystem::exists(folder.file("blocked.mhd")));
}

// Runs loadImage on header text and keeps what it prints. The streams are captured for the whole
// life of the fixture, so tests that call loadImage directly can examine its output as well.
class MetaImageLoad : public ::testing::Test {
 protected:
  // Loads the header text from header.mhd in the test folder.
  std::unique_ptr<ImageBase> load(const std::string& header) {
    writeText(headerPath, header);
    // Drops the output of earlier loads, so each check sees one load's report.
    streams.clear();
    // loadImage returns a raw pointer that the caller owns; a failed load becomes an empty
    // unique_ptr.
    return std::unique_ptr<ImageBase>(loadImage(headerPath.c_str()));
  }
  void writeRawBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    writeFile(folder.file(name), bytes);
  }

  // headerPath is initialised from folder, so folder has to be declared first.
  testsupport::TemporaryFolder folder;
  std::string headerPath = folder.file("header.mhd");
  testsupport::CapturedStreams streams;
};

TEST_F(MetaImageLoad, ReportsEachKeyOnItsOwnLine) {
  // Little-endian shorts 1, 2, 3, 200, 5, 6. With rows of three, 200 is the first value of the
  // second row, which is x = 0, y = 1.
  writeRawBytes("data.raw", {1, 0, 2, 0, 3, 0, 200, 0, 5, 0, 6, 0});
  auto image = load(
      "NDims = 2\n"
      "DimSize = 3 2\n"
      "ElementSpacing = 0.5 2\n"
      "Position = 1.5 -2\n"
      "ElementByteOrderMSB = False\n"
      "HeaderSize = 0\n"
      "ElementType = MET_SHORT\n"
      "ElementDataFile = data.raw\n");
  ASSERT_NE(image, nullptr);
  // Axes beyond NDims are filled with size 1, spacing 1 and position 0. A HeaderSize of 0 prints
  // no line.
  EXPECT_EQ(streams.out(),
            "2 dimensions\n"
            "Dimensions 3 x 2 x 1 x 1\n"
            "Spacing 0.5 x 2 x 1 x 1\n"
            "Position 1.5 x -2 x 0 x 0\n"
            "MSB: 0\n"
            "Data Type 5122\n"
            "Loading file " + folder.path() + "/data.raw\n"
            "Loaded Image, resolution 3 x 2 x 1, min 1, max = 200\n");
  EXPECT_EQ(image->getChannels(), 1);
  EXPECT_EQ(image->getSpacing(0), 0.5f);
  EXPECT_EQ(image->getValue(0, 1, 0, 0, 0), 200.0f);
}

TEST_F(MetaImageLoad, CrLfBigEndianHeaderSwapsTheValues) {
  // The high byte comes first, so 0x12 0x34 has to become 0x1234. The carriage returns must not
  // stay attached to the values, or neither the type nor the file be.raw would be recognised.
  writeRawBytes("be.raw", {0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01, 0xFF, 0xFF});
  auto image = load(
      "NDims = 1\r\n"
      "DimSize = 4\r\n"
      "ElementByteOrderMSB = True\r\n"
      "ElementType = MET_USHORT\r\n"
      "ElementDataFile = be.raw\r\n");
  ASSERT_NE(image, nullptr) << streams.out();
  EXPECT_NE(streams.out().find("MSB: 1\n"), std::string::npos);
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 0x1234);
  // Exact despite the float result, because a float holds every integer up to 2^24.
  EXPECT_EQ(image->getValue(1, 0, 0, 0, 0), 0xABCD);
  EXPECT_EQ(image->getValue(2, 0, 0, 0, 0), 1);
  EXPECT_EQ(image->getValue(3, 0, 0, 0, 0), 0xFFFF);

  writeRawBytes("be.raw", {0x3F, 0xC0, 0x00, 0x00, 0xC1, 0x20, 0x00, 0x00});  // 1.5, -10
  // The byte order flag is accepted as 1 as well as True.
  image = load("NDims = 1\r\nDimSize = 2\r\nElementByteOrderMSB = 1\r\nElementType = MET_FLOAT\r\n"
               "ElementDataFile = be.raw\r\n");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 1.5f);
  EXPECT_EQ(image->getValue(1, 0, 0, 0, 0), -10.0f);
}

TEST_F(MetaImageLoad, BigEndianDoublesAreSwappedToo) {
  // All eight bytes must be reversed; swapping within 2- or 4-byte groups would give other
  // numbers.
  writeRawBytes("be.raw", {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0x24, 0, 0, 0, 0, 0, 0});  // 1.0, -10.0
  auto image = load("NDims = 1\nDimSize = 2\nElementByteOrderMSB = True\nElementType = MET_DOUBLE\n"
                    "ElementDataFile = be.raw\n");
  ASSERT_NE(image, nullptr) << streams.out();
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 1.0f);
  EXPECT_EQ(image->getValue(1, 0, 0, 0, 0), -10.0f);
}

// An ordinary CT volume of shorts: 150 MiB of values, most of them missing
// from its short raw file.
TEST_F(MetaImageLoad, LargeVolumesLoadWithTheirMissingValuesZero) {
  writeRawBytes("ct.raw", {0x34, 0x12});
  // 512 * 512 * 300 shorts take 157286400 bytes, of which the file supplies the first two.
  auto image = load("NDims = 3\nDimSize = 512 512 300\nElementType = MET_SHORT\nElementDataFile = ct.raw\n");
  ASSERT_NE(image, nullptr) << streams.out();
  EXPECT_EQ(image->getDim(2), 300);
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 0x1234);
  // The very last value, far beyond the data in the file, must read as zero.
  EXPECT_EQ(image->getValue(511, 511, 299, 0, 0), 0.0f);
  EXPECT_NE(streams.out().find("holds 2 of 157286400 bytes\n"), std::string::npos) << streams.out();
}

TEST_F(MetaImageLoad, HeaderWithoutDataFileGivesTheEmptyImageOfItsType) {
  auto image = load("NDims = 1\nDimSize = 4\nElementType = MET_FLOAT\n");
  ASSERT_NE(image, nullptr) << streams.out();
  EXPECT_EQ(image->getDataType(), kTypeFloat);
  // The image stays empty even though the report below still prints the size given in the header.
  EXPECT_EQ(image->getDimX(), 0);
  EXPECT_EQ(static_cast<Image<float>*>(image.get())->getData(), nullptr);
  EXPECT_NE(streams.out().find("Loaded Image, resolution 4 x 1 x 1, min 0, max = 0\n"), std::string::npos)
      << streams.out();
}

TEST_F(MetaImageLoad, AFifoInThePlaceOfHeaderOrRawFileIsNotWaitedFor) {
  testsupport::PlantedFifo rawFifo(folder.file("fifo.raw"));
  auto image = load("NDims = 1\nDimSize = 2\nElementType = MET_UCHAR\nElementDataFile = fifo.raw\n");
  // An unreadable raw file costs only the values and a warning, whereas an unreadable header,
  // below, yields no image.
  ASSERT_NE(image, nullptr);
  EXPECT_NE(streams.out().find("Warning: Cannot read raw data file"), std::string::npos) << streams.out();
  EXPECT_FALSE(rawFifo.wasReaderStuck());

  testsupport::PlantedFifo headerFifo(folder.file("fifo.mhd"));
  EXPECT_EQ(loadImage(folder.file("fifo.mhd").c_str()), nullptr);
  EXPECT_FALSE(headerFifo.wasReaderStuck());
}

TEST_F(MetaImageLoad, KeywordRunsToTheNextEqualsSignAcrossLines) {
  writeRawBytes("x.raw", {7});
  auto image = load(
      "just a note\n"
      "NDims = 3\n"
      "DimSize = 5 5 5\n"
      "ElementType = MET_UCHAR\n"
      "ElementDataFile = x.raw\n");
  ASSERT_NE(image, nullptr);
  // Spaces are removed from the keyword but the line break stays. rfind with position 0 tests
  // whether the output begins with this text.
  EXPECT_EQ(streams.out().rfind("Warning: Unknown keyword \"justanote\nNDims\"\n", 0), 0u) << streams.out();
  // NDims was never read, so DimSize read no sizes.
  EXPECT_EQ(image->getDimX(), 1);
  EXPECT_EQ(image->getDim(2), 1);
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 7.0f);
}

TEST_F(MetaImageLoad, DimSizeBeforeNDimsReadsNoSizes) {
  writeRawBytes("x.raw", {7});
  // DimSize takes as many sizes as NDims has announced so far, here none. The later NDims does not
  // bring the skipped sizes back, so the image is 1 x 1 and the one-byte file fills it.
  auto image = load("DimSize = 4 4\nNDims = 2\nElementType = MET_CHAR\nElementDataFile = x.raw\n");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDimX(), 1);
  EXPECT_EQ(image->getDimY(), 1);
}

TEST_F(MetaImageLoad, HeaderSizeIsOnlyReported) {
  writeRawBytes("x.raw", {1, 2, 3, 4});
  auto image = load("NDims = 2\nDimSize = 2 2\nHeaderSize = 512\nElementType = MET_UCHAR\nElementDataFile = x.raw\n");
  ASSERT_NE(image, nullptr);
  EXPECT_NE(streams.out().find("Warning: 512 bytes header\n"), std::string::npos);
  // The 512 bytes are not skipped: the first value still comes from byte 0 of the raw file.
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 1.0f);
  for (const char* size : {"0", "-1"}) {
    image = load(std::string("NDims = 1\nDimSize = 4\nHeaderSize = ") + size +
                 "\nElementType = MET_UCHAR\nElementDataFile = x.raw\n");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(streams.out().find("bytes header"), std::string::npos) << size;
  }
}

TEST_F(MetaImageLoad, MissingOrShortRawFileGivesZerosAndAWarning) {
  auto image = load("NDims = 1\nDimSize = 3\nElementType = MET_INT\nElementDataFile = gone.raw\n");
  ASSERT_NE(image, nullptr);
  EXPECT_NE(streams.out().find("Warning: Cannot read raw data file " + folder.path() + "/gone.raw\n"),
            std::string::npos)
      << streams.out();
  EXPECT_EQ(image->getValue(2, 0, 0, 0, 0), 0.0f);

  // One and a half ints. The second value has its two low bytes in the file and zeros for the
  // rest, which still gives 6; the third is missing entirely.
  writeRawBytes("short.raw", {5, 0, 0, 0, 6, 0});
  image = load("NDims = 1\nDimSize = 3\nElementType = MET_INT\nElementDataFile = short.raw\n");
  ASSERT_NE(image, nullptr);
  EXPECT_NE(streams.out().find("Warning: Raw data file " + folder.path() + "/short.raw holds 6 of 12 bytes\n"),
            std::string::npos)
      << streams.out();
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 5.0f);
  EXPECT_EQ(image->getValue(1, 0, 0, 0, 0), 6.0f);
  EXPECT_EQ(image->getValue(2, 0, 0, 0, 0), 0.0f);
}

// The bare name x.raw has to be resolved against the header's own folder, since the working
// directory is a different one.
TEST_F(MetaImageLoad, RawFileIsFoundBesideAHeaderInASubfolder) {
  std::filesystem::create_directory(folder.file("sub"));
  writeFile(folder.file("sub/x.raw"), {42});
  writeText(folder.file("sub/x.mhd"), "NDims = 1\nDimSize = 1\nElementType = MET_UCHAR\nElementDataFile = x.raw\n");
  std::unique_ptr<ImageBase> image(loadImage(folder.file("sub/x.mhd").c_str()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getValue(0, 0, 0, 0, 0), 42.0f);
}

TEST_F(MetaImageLoad, BaseWithoutDirectoryRoundTripsInTheWorkingDirectory) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The bare base name "plain" below is relative, so the working directory has to be the test
  // folder while saving and loading.
  std::filesystem::current_path(folder.path());
  Image<float> image;
  image.initialize(2, 1, 1, 1, 1);
  image.setValue(2.5f, 1, 0, 0, 0, 0);
  ASSERT_EQ(saveMetaImage("plain", &image), 0);
  std::unique_ptr<ImageBase> loaded(loadImage("plain.mhd"));
  std::filesystem::current_path(previous);
  ASSERT_NE(loaded, nullptr);
  // A header path without a folder is treated as lying in "./".
  EXPECT_NE(streams.out().find("Loading file ./plain.raw\n"), std::string::npos);
  EXPECT_EQ(loaded->getValue(1, 0, 0, 0, 0), 2.5f);
}

TEST_F(MetaImageLoad, LongPathsNeedNoFixedBuffers) {
  std::string deep = folder.path();
  // Six folder names of 200 characters and a file name of 240 make a path of more than 1400
  // characters, while each single name stays below the usual limit of 255.
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  const std::string rawName(240, 'r');
  writeFile(deep + "/" + rawName, {1, 2});
  writeText(deep + "/h.mhd", "NDims = 1\nDimSize = 2\nElementType = MET_UCHAR\nElementDataFile = " + rawName + "\n");
  std::unique_ptr<ImageBase> image(loadImage((deep + "/h.mhd").c_str()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getValue(1, 0, 0, 0, 0), 2.0f);

  Image<unsigned char> small;
  small.initialize(1, 1, 1, 1, 1);
  EXPECT_EQ(saveMetaImage((deep + "/saved").c_str(), &small), 0);
}

TEST_F(MetaImageLoad, BadHeadersGiveAnErrorLineAndNoImage) {
  // The data file exists and can be read, so a rejected header cannot be blamed on missing data.
  writeRawBytes("x.raw", {1, 2, 3, 4});
  for (const BadMetaHeader& c : badMetaHeaders("x.raw")) {
    EXPECT_EQ(load(c.header), nullptr) << c.header;
    const std::string out = streams.out();
    // Cuts out the last line, since warnings may come before the error. The search starts in front
    // of the final line break: for "a\nb\n" it finds index 1 and keeps "b\n". With a single line
    // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole text.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), c.error + "\n") << c.header;
  }
}

TEST_F(MetaImageLoad, BmpNamesAreCaseSensitive) {
  BmpBytes bmp;
  bmp.width = 2;
  bmp.height = 1;
  // Two pixels in blue, green, red order: (10, 20, 30) and (40, 50, 200).
  bmp.rows = {{10, 20, 30, 40, 50, 200}};
  writeFile(folder.file("pic.bmp"), bmp.bytes());
  writeFile(folder.file("pic.BMP"), bmp.bytes());

  std::unique_ptr<ImageBase> image(loadImage(folder.file("pic.bmp").c_str()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getDataType(), kTypeUnsignedByte);
  EXPECT_EQ(image->getChannels(), 3);
  // Channel 2 holds blue and channel 0 red, so loadImage delivers red first although readBmp keeps
  // the file's order. Unswapped, the maximum of channel 0 would be 40.
  EXPECT_EQ(image->getMin(2), 10.0f);
  EXPECT_EQ(image->getMax(0), 200.0f);

  // Capitals take the MetaImage path, where a BMP is no header.
  streams.clear();
  EXPECT_EQ(loadImage(folder.file("pic.BMP").c_str()), nullptr);
  EXPECT_NE(streams.out().find("Error: MetaImage header without data type!\n"), std::string::npos);

  writeFile(folder.file("bad.bmp"), {'B', 'M', 0});
  streams.clear();
  EXPECT_EQ(loadImage(folder.file("bad.bmp").c_str()), nullptr);
  // A broken BMP and a missing header both fail without printing anything, unlike a header that
  // was read and rejected.
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(loadImage(folder.file("missing.mhd").c_str()), nullptr);
  EXPECT_EQ(streams.out(), "");
  EXPECT_EQ(loadImage(nullptr), nullptr);
}

}  // namespace
