#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Builds the bytes of a BMP file field by field, independently of the reader
// under test. Rows are given in file order, unpadded; each is padded to whole
// 4-byte words, whatever the header fields claim.
struct BmpBytes {
  uint16_t type = 19778;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitsPerPixel = 24;
  uint32_t infoHeaderSize = 40;  // larger sizes are padded with zero bytes
  uint32_t pixelDataSize = 0;
  int32_t xPixelsPerMetre = 0;
  int32_t yPixelsPerMetre = 0;
  uint32_t coloursUsed = 0;
  std::vector<uint8_t> palette;  // written right after the info header
  uint32_t gapBeforePixels = 0;  // bytes between palette and pixels
  bool hasOwnDataOffset = false;
  uint32_t dataOffset = 0;  // used when hasOwnDataOffset
  std::vector<std::vector<uint8_t>> rows;

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t value, int count) {
      for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t pixelStart = 14 + infoHeaderSize + static_cast<uint32_t>(palette.size()) + gapBeforePixels;
    put(type, 2);
    put(0, 4);
    put(0, 2);
    put(0, 2);
    put(hasOwnDataOffset ? dataOffset : pixelStart, 4);
    put(infoHeaderSize, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(bitsPerPixel, 2);
    put(0, 4);
    put(pixelDataSize, 4);
    put(static_cast<uint32_t>(xPixelsPerMetre), 4);
    put(static_cast<uint32_t>(yPixelsPerMetre), 4);
    put(coloursUsed, 4);
    put(0, 4);
    out.resize(14 + infoHeaderSize, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    out.resize(out.size() + gapBeforePixels, 0xEE);
    for (const auto& row : rows) {
      std::vector<uint8_t> padded = row;
      padded.resize((row.size() + 3) / 4 * 4, 0);
      out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
  }
};

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Palette entries (blue, green, red, reserved) of colour i = (i, 2i, 3i, 0).
inline std::vector<uint8_t> testPalette(int entries) {
  std::vector<uint8_t> palette;
  for (int i = 0; i < entries; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i), 0});
  }
  return palette;
}

// Stored row k of a picture w pixels wide with c bytes a pixel: byte i is k * 50 + i + 1.
inline std::vector<uint8_t> storedRow(int k, int w, int c) {
  std::vector<uint8_t> row;
  for (int i = 0; i < w * c; ++i) row.push_back(static_cast<uint8_t>(k * 50 + i + 1));
  return row;
}

// A picture of bits-deep pixels, its stored rows made by storedRow.
inline BmpBytes picture(int width, int height, int bits) {
  BmpBytes bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bitsPerPixel = static_cast<uint16_t>(bits);
  const int rows = height < 0 ? -height : height;
  for (int k = 0; k < rows; ++k) bmp.rows.push_back(storedRow(k, width, bits / 8));
  return bmp;
}
