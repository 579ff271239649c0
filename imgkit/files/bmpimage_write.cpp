// Writing BMP files (format in bmpheader.h): a 40-byte info header, a
// 256-entry palette for 8-bit pictures, rows bottom-up. Other programs check
// the header against the file: the file size is the real one, and "colours
// used" counts the palette that follows (0 when there is none).
#include "imgkit/files/bmpimage.h"

#include "imgkit/files/detail/bmpheader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kPaletteEntries = 256;
constexpr int kPaletteEntryBytes = 4;

// The palette as written: the image's entries, padded with zero entries to
// 256, or the grey ramp (i, i, i, 0) when there is none.
std::vector<unsigned char> paletteBytes(const unsigned char* palette, int entries) {
  std::vector<unsigned char> bytes(kPaletteEntries * kPaletteEntryBytes, 0);
  if (palette) {
    const int kept = entries < kPaletteEntries ? entries : kPaletteEntries;
    std::memcpy(bytes.data(), palette, static_cast<std::size_t>(kept) * kPaletteEntryBytes);
  } else {
    for (int i = 0; i < kPaletteEntries; ++i) {
      for (int b = 0; b < 3; ++b) bytes[i * kPaletteEntryBytes + b] = static_cast<unsigned char>(i);
    }
  }
  return bytes;
}

}  // namespace

int BmpImage::writeBmp(const char* path) {
  if (m_palette_size != 0 && !m_palette) return -1;
  // An image that was never given a bit depth is written with its channels'.
  const int bits = m_bits_per_pixel != 0 ? m_bits_per_pixel : 8 * m_channels;
  if (m_channels < 1 || m_channels > 4 || bits != 8 * m_channels) return -1;

  const int width = m_dim[0];
  const int height = m_dim[1];
  // A picture without pixels has no buffer to write from.
  if (width <= 0 || height <= 0 || !m_data) return -1;
  const int64_t fileStride = bmpRowStride(bits, width);
  const int64_t pixelBytes = fileStride * height;
  const bool hasPalette = bits < 16;
  const int64_t dataOffset = BmpHeader::kBytes + (hasPalette ? kPaletteEntries * kPaletteEntryBytes : 0);
  if (dataOffset + pixelBytes > UINT32_MAX) return -1;

  BmpHeader header;
  header.type = BmpHeader::kTypeBm;
  header.fileSize = static_cast<uint32_t>(dataOffset + pixelBytes);
  header.dataOffset = static_cast<uint32_t>(dataOffset);
  header.infoHeaderSize = BmpHeader::kInfoHeaderBytes;
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitsPerPixel = static_cast<uint16_t>(bits);
  header.pixelDataSize = static_cast<uint32_t>(pixelBytes);
  header.coloursUsed = hasPalette ? kPaletteEntries : 0;

  if (!path) return -1;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return -1;

  unsigned char headerBytes[BmpHeader::kBytes];
  header.encode(headerBytes);
  bool isWritten = std::fwrite(headerBytes, 1, sizeof headerBytes, file) == sizeof headerBytes;
  if (hasPalette) {
    const std::vector<unsigned char> palette = paletteBytes(m_palette.get(), m_palette_size);
    isWritten = isWritten && std::fwrite(palette.data(), 1, palette.size(), file) == palette.size();
  }
  std::vector<unsigned char> row(static_cast<std::size_t>(fileStride), 0);
  for (int y = height - 1; y >= 0 && isWritten; --y) {
    std::memcpy(row.data(), m_data + static_cast<int64_t>(y) * m_stride, static_cast<std::size_t>(m_stride));
    isWritten = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  const bool isClosed = std::fclose(file) == 0;
  return isWritten && isClosed ? 1 : -1;
}
