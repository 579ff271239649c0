#pragma once
// A strict BMP reader written from the format's description alone, as other
// programs read files: every header field must agree with the file around it.
// It shares no code with the image library.
#include <cstdint>
#include <string>
#include <vector>

struct StrictBmp {
  std::string error;  // empty when the file was accepted
  int32_t width = 0;
  int32_t height = 0;
  int bitsPerPixel = 0;
  std::vector<uint8_t> palette;             // 4 bytes an entry
  std::vector<std::vector<uint8_t>> rows;   // top row first, unpadded
};

inline StrictBmp readStrictBmp(const std::vector<uint8_t>& file) {
  StrictBmp bmp;
  auto field = [&file](std::size_t offset, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | file[offset + i];
    return value;
  };
  auto refuse = [&bmp](const std::string& why) {
    bmp.error = why;
    return bmp;
  };
  if (file.size() < 54) return refuse("shorter than the headers");
  if (field(0, 2) != 0x4D42) return refuse("no BM signature");
  if (field(2, 4) != file.size()) return refuse("file size field " + std::to_string(field(2, 4)) + " is not the size");
  if (field(14, 4) != 40) return refuse("info header is not 40 bytes");
  bmp.width = static_cast<int32_t>(field(18, 4));
  bmp.height = static_cast<int32_t>(field(22, 4));
  if (bmp.width <= 0 || bmp.height == 0) return refuse("no pixels");
  if (field(26, 2) != 1) return refuse("planes is not 1");
  bmp.bitsPerPixel = static_cast<int>(field(28, 2));
  const int bits = bmp.bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return refuse("odd bit depth");
  if (field(30, 4) != 0) return refuse("compressed");

  // The colour table holds "colours used" entries (0: all 2^bits for
  // indexed pictures, none for true colour) and lies before the pixels.
  const uint32_t coloursUsed = field(46, 4);
  const uint64_t entries = coloursUsed != 0 ? coloursUsed : (bits <= 8 ? (1u << bits) : 0u);
  if (bits <= 8 && entries > (1u << bits)) return refuse("more colours than the bit depth holds");
  const uint64_t dataOffset = field(10, 4);
  if (54 + 4 * entries > dataOffset) return refuse("colour table of " + std::to_string(entries) + " entries runs into the pixels");
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(bits)} * bmp.width + 31) / 32 * 4;
  const uint64_t rowCount = bmp.height < 0 ? -static_cast<int64_t>(bmp.height) : bmp.height;
  const uint32_t imageSize = field(34, 4);
  if (imageSize != 0 && imageSize < stride * rowCount) return refuse("image size field too small");
  if (dataOffset + stride * rowCount > file.size()) return refuse("insufficient image data");

  bmp.palette.assign(file.begin() + 54, file.begin() + 54 + 4 * entries);
  const uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(bits)} * bmp.width + 7) / 8;
  for (uint64_t k = 0; k < rowCount; ++k) {
    const uint64_t stored = bmp.height > 0 ? rowCount - 1 - k : k;
    const auto start = file.begin() + static_cast<std::ptrdiff_t>(dataOffset + stored * stride);
    bmp.rows.emplace_back(start, start + static_cast<std::ptrdiff_t>(rowBytes));
  }
  return bmp;
}
