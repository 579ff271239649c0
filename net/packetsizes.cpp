#include "net/packetsizes.h"

#include <array>

namespace {

// N per capital letter, 'A' first. E has a length but no message class, H
// none at all.
constexpr std::array<unsigned char, 26> kLengths = {
    12, 16, 9, 12, 8, 110, 4, 0,  // A B C D E F G H
    8,  8,  8, 8,  12, 8,  8, 8,  // I J K L M N O P
    8,  8,  4, 4,  4,  28,        // Q R S T U V
    0,  0,  0, 0,                 // W X Y Z
};

}  // namespace

// Through unsigned char: bytes from 0x80 up are negative as a char.
unsigned PacketSizes::messageLength(char letter) const {
  const unsigned byte = static_cast<unsigned char>(letter);
  if (byte < 'A' || byte > 'Z') return 0;
  return kLengths[byte - 'A'];
}
