// The BMP reader on arbitrary bytes. A file it accepts must be a picture the
// writer writes, as a file that a strict reader of the format accepts too, and
// that our reader reads back to the same geometry, bit depth, palette and bytes.
#include "imgkit/files/bmpimage.h"
#include "tests/imgkit/files/strict_bmp.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A 54-byte header may claim a picture of 64 Mi values, whose write and second
// read take seconds (a tall picture one pixel wide writes row by row): larger
// pictures are read and checked, but take the same paths through the writer
// as this one, so they are not written again.
constexpr std::size_t kMaxRoundTripValues = std::size_t{1} << 20;

constexpr int kPaletteEntryBytes = 4;
constexpr int kWrittenPaletteEntries = 256;
constexpr int kHeaderBytes = 54;

class BmpProbe : public BmpImage {
 public:
  int bitsPerPixel() const { return m_bits_per_pixel; }
  int paletteSize() const { return m_palette_size; }
  const unsigned char* palette() const { return m_palette.get(); }
  std::size_t pictureBytes() const {
    return static_cast<std::size_t>(getDimX()) * static_cast<std::size_t>(getDimY()) *
           static_cast<std::size_t>(getChannels());
  }
};

void checkAccepted(const BmpProbe& image) {
  FUZZ_CHECK(image.getDimX() >= 1 && image.getDimY() >= 1);
  FUZZ_CHECK(image.getDimZ() == 1 && image.getDim(3) == 1);
  const int bits = image.bitsPerPixel();
  FUZZ_CHECK(bits == 8 || bits == 16 || bits == 24 || bits == 32);
  FUZZ_CHECK(image.getChannels() == bits / 8);
  FUZZ_CHECK(image.getData() != nullptr);
  if (bits == 8) {
    FUZZ_CHECK(image.paletteSize() >= 1 && image.paletteSize() <= kWrittenPaletteEntries);
    FUZZ_CHECK(image.palette() != nullptr);
  } else {
    FUZZ_CHECK(image.paletteSize() == 0);
  }
}

// What the writer puts down: the header, 256 palette entries for 8 bits, and
// every row padded to whole 4-byte words.
uintmax_t writtenFileBytes(const BmpProbe& image) {
  const uintmax_t rowBytes = (static_cast<uintmax_t>(image.getDimX()) * image.getChannels() + 3) / 4 * 4;
  const uintmax_t paletteBytes = image.bitsPerPixel() == 8 ? kWrittenPaletteEntries * kPaletteEntryBytes : 0;
  return kHeaderBytes + paletteBytes + rowBytes * static_cast<uintmax_t>(image.getDimY());
}

// The file as a program that believes every header field reads it.
void checkStrictlyReadable(const std::string& path, const BmpProbe& image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const StrictBmp strict = readStrictBmp(file);
  FUZZ_CHECK(strict.error.empty());
  FUZZ_CHECK(strict.width == image.getDimX() && strict.height == image.getDimY());
  FUZZ_CHECK(strict.bitsPerPixel == image.bitsPerPixel());
  const std::size_t rowBytes = static_cast<std::size_t>(image.getDimX()) * image.getChannels();
  for (int y = 0; y < image.getDimY(); ++y) {
    FUZZ_CHECK(std::memcmp(strict.rows[y].data(), image.getData() + y * rowBytes, rowBytes) == 0);
  }
}

void checkSamePicture(const BmpProbe& copy, const BmpProbe& image) {
  FUZZ_CHECK(copy.getDimX() == image.getDimX() && copy.getDimY() == image.getDimY());
  FUZZ_CHECK(copy.getDimZ() == 1 && copy.getDim(3) == 1);
  FUZZ_CHECK(copy.getChannels() == image.getChannels());
  FUZZ_CHECK(copy.bitsPerPixel() == image.bitsPerPixel());
  FUZZ_CHECK(std::memcmp(copy.getData(), image.getData(), image.pictureBytes()) == 0);
  if (image.bitsPerPixel() != 8) return;
  // The writer pads a shorter palette with zero entries.
  FUZZ_CHECK(copy.paletteSize() == kWrittenPaletteEntries);
  const std::size_t keptBytes = static_cast<std::size_t>(image.paletteSize()) * kPaletteEntryBytes;
  FUZZ_CHECK(std::memcmp(copy.palette(), image.palette(), keptBytes) == 0);
  for (std::size_t i = keptBytes; i < kWrittenPaletteEntries * kPaletteEntryBytes; ++i) {
    FUZZ_CHECK(copy.palette()[i] == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input = fuzzsupport::scratchFile("input.bmp");
  fuzzsupport::writeBytes(input, data, size);
  BmpProbe image;
  const int result = image.readBmp(input.c_str());
  FUZZ_CHECK(result == 1 || result == -1);
  if (result != 1) return 0;
  checkAccepted(image);
  if (image.pictureBytes() > kMaxRoundTripValues) return 0;

  const std::string copyPath = fuzzsupport::scratchFile("copy.bmp");
  FUZZ_CHECK(image.writeBmp(copyPath.c_str()) == 1);
  FUZZ_CHECK(std::filesystem::file_size(copyPath) == writtenFileBytes(image));
  checkStrictlyReadable(copyPath, image);
  BmpProbe copy;
  FUZZ_CHECK(copy.readBmp(copyPath.c_str()) == 1);
  checkSamePicture(copy, image);
  return 0;
}
