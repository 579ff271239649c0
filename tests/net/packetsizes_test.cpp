/*
 * Checks the lengths that PacketSizes gives by first letter: they count the bytes after the
 * letter, so S has 4 though its whole message takes 5, and a byte that starts no message has 0.
 */
#include "net/packetsizes.h"

#include <gtest/gtest.h>

namespace {

struct LengthCase {
  char letter;
  unsigned length;
};

TEST(PacketSizes, EveryLetterHasItsLength) {
  const LengthCase cases[] = {
      {'A', 12}, {'B', 16}, {'C', 9}, {'D', 12}, {'E', 8}, {'F', 110}, {'G', 4},  {'I', 8},
      {'J', 8},  {'K', 8},  {'L', 8}, {'M', 12}, {'N', 8}, {'O', 8},   {'P', 8},  {'Q', 8},
      {'R', 8},  {'S', 4},  {'T', 4}, {'U', 4},  {'V', 28},
  };
  const PacketSizes sizes;
  for (const LengthCase& c : cases) EXPECT_EQ(sizes.messageLength(c.letter), c.length) << c.letter;
}

TEST(PacketSizes, BytesThatStartNoMessageHaveLengthZero) {
  const char noise[] = {'H', 'W', 'Z', 'a', 's', '@', '[', '\0', '\x7F', '\xC1', '\xFF'};
  const PacketSizes sizes;
  // The cast through unsigned char prints 0xC1 as 193 and not as a negative number.
  for (char c : noise) EXPECT_EQ(sizes.messageLength(c), 0u) << static_cast<int>(static_cast<unsigned char>(c));
}

}  // namespace
