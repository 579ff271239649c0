#pragma once
#include "tests/imgkit/files/bmp_bytes.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// Files the BMP reader must refuse: a 3 x 2 24-bit picture, spoilt, and cut
// to keptBytes. The reader's tests and the fuzz target's seeds use them.
struct BadBmpFile {
  const char* name;
  void (*spoil)(BmpBytes&);
  std::size_t keptBytes = SIZE_MAX;

  std::vector<uint8_t> bytes() const {
    BmpBytes bmp = picture(3, 2, 24);
    spoil(bmp);
    std::vector<uint8_t> file = bmp.bytes();
    if (keptBytes < file.size()) file.resize(keptBytes);
    return file;
  }
};

inline const BadBmpFile kBadBmpFiles[] = {
    {"empty file", [](BmpBytes&) {}, 0},
    {"header of 30 bytes", [](BmpBytes&) {}, 30},
    {"header one byte short", [](BmpBytes&) {}, 53},
    {"not BM", [](BmpBytes& b) { b.type = 0x4D42 + 1; }},
    {"1 bit", [](BmpBytes& b) { b.bitsPerPixel = 1; }},
    {"4 bits", [](BmpBytes& b) { b.bitsPerPixel = 4; }},
    {"0 bits", [](BmpBytes& b) { b.bitsPerPixel = 0; }},
    {"12 bits", [](BmpBytes& b) { b.bitsPerPixel = 12; }},
    {"17 bits", [](BmpBytes& b) { b.bitsPerPixel = 17; }},
    {"65535 bits", [](BmpBytes& b) { b.bitsPerPixel = 65535; }},
    {"width 0", [](BmpBytes& b) { b.width = 0; }},
    {"negative width", [](BmpBytes& b) { b.width = -3; }},
    {"height INT_MIN", [](BmpBytes& b) { b.height = INT_MIN; }},
    {"sizes whose product overflows", [](BmpBytes& b) { b.width = b.height = 1 << 30; }},
    {"picture beyond the cap", [](BmpBytes& b) { b.width = b.height = 8192; }},
    {"widest picture", [](BmpBytes& b) { b.width = INT_MAX; b.height = 1; }},
    {"sizes whose product overflows 64 bits",
     [](BmpBytes& b) { b.bitsPerPixel = 32; b.width = INT_MAX; b.height = -INT_MAX; }},
    // No rows: nothing to read, and a writer would have no rows to write.
    {"height 0", [](BmpBytes& b) { b.height = 0; }},
    {"height 0 and a row beyond the cap", [](BmpBytes& b) { b.height = 0; b.width = 450000000; }},
    {"257 colours", [](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 257; }},
    {"4 billion colours", [](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 0xFFFFFFFFu; }},
};
