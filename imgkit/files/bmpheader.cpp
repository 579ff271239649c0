/*
 * Converts between the 54 raw header bytes of a BMP file and the fields of BmpHeader. Both
 * directions go through two helpers that join or split one little-endian integer byte by byte.
 * Nothing is validated here, so callers must check decoded fields before using them.
 */
#include "imgkit/files/detail/bmpheader.h"

namespace {

// Starts at the last, most significant byte: 42 4D gives 0x4D42, which is 19778. A count above 4
// would shift the top bytes out.
uint32_t readLittle(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Emits the lowest byte first; bits beyond count bytes are dropped.
void writeLittle(unsigned char* bytes, int count, uint32_t value) {
  for (int i = 0; i < count; ++i, value >>= 8) bytes[i] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

BmpHeader BmpHeader::decode(const unsigned char bytes[kBytes]) {
  BmpHeader h;
  h.type = static_cast<uint16_t>(readLittle(bytes + 0, 2));
  h.fileSize = readLittle(bytes + 2, 4);
  h.reserved1 = static_cast<uint16_t>(readLittle(bytes + 6, 2));
  h.reserved2 = static_cast<uint16_t>(readLittle(bytes + 8, 2));
  h.dataOffset = readLittle(bytes + 10, 4);
  h.infoHeaderSize = readLittle(bytes + 14, 4);
  h.width = static_cast<int32_t>(readLittle(bytes + 18, 4));
  // The signed cast keeps a negative height, the mark of a top-down picture: FF FF FF FF becomes
  // -1.
  h.height = static_cast<int32_t>(readLittle(bytes + 22, 4));
  h.planes = static_cast<uint16_t>(readLittle(bytes + 26, 2));
  h.bitsPerPixel = static_cast<uint16_t>(readLittle(bytes + 28, 2));
  h.compression = readLittle(bytes + 30, 4);
  h.pixelDataSize = readLittle(bytes + 34, 4);
  h.xPixelsPerMetre = static_cast<int32_t>(readLittle(bytes + 38, 4));
  h.yPixelsPerMetre = static_cast<int32_t>(readLittle(bytes + 42, 4));
  h.coloursUsed = readLittle(bytes + 46, 4);
  h.coloursImportant = readLittle(bytes + 50, 4);
  return h;
}

// The offsets must mirror decode. Together the writes cover all 54 bytes, so the buffer needs no
// clearing.
void BmpHeader::encode(unsigned char bytes[kBytes]) const {
  writeLittle(bytes + 0, 2, type);
  writeLittle(bytes + 2, 4, fileSize);
  writeLittle(bytes + 6, 2, reserved1);
  writeLittle(bytes + 8, 2, reserved2);
  writeLittle(bytes + 10, 4, dataOffset);
  writeLittle(bytes + 14, 4, infoHeaderSize);
  writeLittle(bytes + 18, 4, static_cast<uint32_t>(width));
  writeLittle(bytes + 22, 4, static_cast<uint32_t>(height));
  writeLittle(bytes + 26, 2, planes);
  writeLittle(bytes + 28, 2, bitsPerPixel);
  writeLittle(bytes + 30, 4, compression);
  writeLittle(bytes + 34, 4, pixelDataSize);
  writeLittle(bytes + 38, 4, static_cast<uint32_t>(xPixelsPerMetre));
  writeLittle(bytes + 42, 4, static_cast<uint32_t>(yPixelsPerMetre));
  writeLittle(bytes + 46, 4, coloursUsed);
  writeLittle(bytes + 50, 4, coloursImportant);
}
