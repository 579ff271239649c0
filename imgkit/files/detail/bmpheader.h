#pragma once
#include <cstdint>

// The 54 header bytes of a BMP file: the 14-byte file header and the 40-byte
// info header, all fields little-endian.
//
//   offset  bytes  field
//        0      2  type, "BM" (19778)
//        2      4  file size
//        6      2  reserved
//        8      2  reserved
//       10      4  offset of the pixel data
//       14      4  info header size (40; larger in newer files)
//       18      4  width, signed
//       22      4  height, signed: positive stores the bottom row first
//       26      2  planes
//       28      2  bits per pixel
//       30      4  compression
//       34      4  size of the pixel data in bytes (0: stride x rows)
//       38      4  horizontal pixels per metre, signed
//       42      4  vertical pixels per metre, signed
//       46      4  colours used (8-bit: palette entries, 0 meaning 256)
//       50      4  important colours
//
// An optional palette of 4-byte entries (blue, green, red, reserved) follows
// the info header; each pixel row is padded with zeros to a multiple of 4
// bytes.
struct BmpHeader {
  static constexpr int kBytes = 54;
  static constexpr int kFileHeaderBytes = 14;
  static constexpr int kInfoHeaderBytes = 40;
  static constexpr uint16_t kTypeBm = 19778;

  uint16_t type = 0;
  uint32_t fileSize = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t dataOffset = 0;
  uint32_t infoHeaderSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t pixelDataSize = 0;
  int32_t xPixelsPerMetre = 0;
  int32_t yPixelsPerMetre = 0;
  uint32_t coloursUsed = 0;
  uint32_t coloursImportant = 0;

  // Field by field, so the result does not depend on the host's byte order
  // or structure layout.
  static BmpHeader decode(const unsigned char bytes[kBytes]);
  void encode(unsigned char bytes[kBytes]) const;
};

// Bytes in one stored pixel row: bits x width rounded up to whole 32-bit words.
inline int64_t bmpRowStride(int64_t bitsPerPixel, int64_t width) { return (bitsPerPixel * width + 31) / 32 * 4; }
