// Reading BMP files (format in bmpheader.h). The header is outside input: it
// is checked in planLayout before anything is allocated, and every byte the
// file lacks reads as 0.
#include "imgkit/files/bmpimage.h"

#include "platform/files.h"
#include "imgkit/image/checkedsize.h"
#include "imgkit/files/detail/bmpheader.h"
#include "imgkit/files/detail/filelimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <vector>

namespace {

// Where the parts of a checked BMP file lie and how its picture maps to an
// image.
struct BmpLayout {
  int width = 0;
  int rows = 0;
  int channels = 0;
  bool isBottomUp = false;
  int64_t fileStride = 0;
  int paletteEntries = 0;
  int64_t paletteStart = 0;
  int64_t pixelStart = 0;
  int64_t pixelBytes = 0;  // bytes of pixel data to read, at most fileStride * rows
};

bool planLayout(const BmpHeader& header, int64_t fileSize, BmpLayout& layout) {
  const int bits = header.bitsPerPixel;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // A picture without rows or columns holds nothing to read.
  if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return false;
  layout.width = header.width;
  layout.rows = header.height < 0 ? -header.height : header.height;
  layout.isBottomUp = header.height > 0;
  layout.channels = bits == 8 ? 1 : bits / 8;
  int64_t values = 0;
  if (!checkedProduct({layout.width, layout.rows, layout.channels}, values) || values > kMaxFileImageValues) return false;

  if (bits == 8) {
    if (header.coloursUsed > 256) return false;
    layout.paletteEntries = header.coloursUsed == 0 ? 256 : static_cast<int>(header.coloursUsed);
  }
  const int64_t paletteBytes = 4 * int64_t{layout.paletteEntries};

  // The palette follows the info header, which newer files make larger than
  // 40 bytes; a size field that does not fit the file is not believed.
  int64_t infoBytes = BmpHeader::kInfoHeaderBytes;
  if (header.infoHeaderSize > infoBytes &&
      BmpHeader::kFileHeaderBytes + int64_t{header.infoHeaderSize} + paletteBytes <= fileSize) {
    infoBytes = header.infoHeaderSize;
  }
  layout.paletteStart = BmpHeader::kFileHeaderBytes + infoBytes;
  const int64_t paletteEnd = layout.paletteStart + paletteBytes;

  // The pixels lie where the data offset says when it points past the
  // palette and into the file; without a usable offset, right after the
  // palette.
  const bool isOffsetUsable = header.dataOffset >= paletteEnd && header.dataOffset < fileSize;
  layout.pixelStart = isOffsetUsable ? int64_t{header.dataOffset} : paletteEnd;

  layout.fileStride = bmpRowStride(bits, layout.width);
  const int64_t pictureBytes = layout.fileStride * layout.rows;
  const int64_t claimedBytes = header.pixelDataSize == 0 ? pictureBytes : int64_t{header.pixelDataSize};
  layout.pixelBytes = std::min(claimedBytes, pictureBytes);
  return true;
}

int64_t sizeOf(std::istream& file) {
  file.seekg(0, std::ios::end);
  return file ? static_cast<int64_t>(file.tellg()) : -1;
}

// Reads count bytes from offset on into dest, which the caller has zeroed;
// whatever the file does not hold stays 0.
void readAt(std::istream& file, int64_t offset, unsigned char* dest, int64_t count) {
  file.clear();
  if (count <= 0 || !file.seekg(offset)) return;
  file.read(reinterpret_cast<char*>(dest), count);
}

}  // namespace

int BmpImage::readBmp(const char* path) {
  if (!path) return -1;
  platform::InputFile file(path);
  if (!file) return -1;

  unsigned char headerBytes[BmpHeader::kBytes];
  if (!file.read(reinterpret_cast<char*>(headerBytes), sizeof headerBytes)) return -1;
  const BmpHeader header = BmpHeader::decode(headerBytes);
  if (header.type != BmpHeader::kTypeBm) return -1;

  m_bits_per_pixel = header.bitsPerPixel;
  BmpLayout layout;
  const int64_t fileSize = sizeOf(file);
  if (fileSize < 0 || !planLayout(header, fileSize, layout)) return -1;

  initialize(layout.width, layout.rows, 1, 1, layout.channels);
  if (!m_data) return -1;
  // The extent of the whole picture in metres, not the size of one pixel.
  if (header.xPixelsPerMetre != 0) m_spacing[0] = static_cast<float>(layout.width) / header.xPixelsPerMetre;
  if (header.yPixelsPerMetre != 0) m_spacing[1] = static_cast<float>(layout.rows) / header.yPixelsPerMetre;

  if (layout.paletteEntries > 0) {
    m_palette_size = layout.paletteEntries;
    m_palette = std::make_unique<unsigned char[]>(4 * static_cast<std::size_t>(m_palette_size));
    readAt(file, layout.paletteStart, m_palette.get(), 4 * int64_t{m_palette_size});
  }

  std::vector<unsigned char> block(static_cast<std::size_t>(layout.fileStride * layout.rows));
  readAt(file, layout.pixelStart, block.data(), layout.pixelBytes);

  for (int k = 0; k < layout.rows; ++k) {
    const int row = layout.isBottomUp ? layout.rows - 1 - k : k;
    std::memcpy(m_data + static_cast<int64_t>(row) * m_stride, block.data() + k * layout.fileStride,
                static_cast<std::size_t>(m_stride));
  }
  return 1;
}
