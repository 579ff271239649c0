/*
 * Checks how PlayerInfoPacket lays a name into its 111-byte message and reads it back. The letter
 * is at offset 0, the number at 1 to 4, the name at 5 to 34 and the figure type at 35 to 38.
 * infoBytes writes a message; nameField looks at the raw field with its padding, while readName
 * goes through parse.
 */
#include "net/playerinfopacket.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);

MessageBlock infoBytes(const std::string& name, int32_t avatarType = 1) {
  PlayerInfoPacket packet;
  packet.set(1, name, avatarType, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack);
  return packet.getBuffer();
}

MessageBlock slice(const MessageBlock& message, std::size_t begin, std::size_t end) {
  return MessageBlock(message.begin() + begin, message.begin() + end);
}

std::string nameField(const MessageBlock& message) {
  const MessageBlock field = slice(message, 5, 35);
  return std::string(field.begin(), field.end());
}

std::string readName(const MessageBlock& message) {
  PlayerInfoPacket packet;
  EXPECT_TRUE(packet.parse(message));
  return packet.getName();
}

TEST(PlayerInfoPacket, AShortNameEndsInZerosUpToTheFigureType) {
  const MessageBlock message = infoBytes("Anna");
  EXPECT_EQ(nameField(message), std::string("Anna") + std::string(26, '\0'));
  EXPECT_EQ(readName(message), "Anna");
}

TEST(PlayerInfoPacket, TheFigureTypeFollowsTheName) {
  EXPECT_EQ(slice(infoBytes("Bert", 0), 35, 39), nettest::fromHex("00000000"));  // Boarder
  EXPECT_EQ(slice(infoBytes("Bert", 1), 35, 39), nettest::fromHex("01000000"));  // Carver
}

struct NameCase {
  std::size_t length;
  std::size_t arrives;
  // True when a zero is left at offset 34, the last byte of the name field: 29 letters leave one,
  // 30 fill the field.
  bool hasTerminator;
};

TEST(PlayerInfoPacket, NamesAreCutTo30Bytes) {
  const NameCase cases[] = {{29, 29, true}, {30, 30, false}, {40, 30, false}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.length);
    std::string name;
    // Neighbouring letters differ, so a shifted copy shows, which one repeated letter would hide.
    for (std::size_t i = 0; i < c.length; ++i) name += static_cast<char>('a' + i % 26);
    const MessageBlock message = infoBytes(name);
    ASSERT_EQ(message.size(), 111u);
    EXPECT_EQ(readName(message), name.substr(0, c.arrives));
    EXPECT_EQ(message[34] == 0, c.hasTerminator);
    EXPECT_EQ(message[35], 1);  // the figure type follows undisturbed
  }
}

// A peer may send any bytes but zero; the name read back stays within the
// field however the rest of the message looks.
TEST(PlayerInfoPacket, AReceivedNameIsReadWithin30Bytes) {
  MessageBlock message = infoBytes("x");
  // With no zero from offset 5 to the end, only the width of the field can stop the reader.
  for (std::size_t i = 5; i < message.size(); ++i) message[i] = 0xFF;
  const std::string name = readName(message);
  EXPECT_EQ(name, std::string(30, '\xFF'));
}

TEST(PlayerInfoPacket, TheNameStopsAtItsFirstZeroByte) {
  // The length 5 is needed: without it the string itself would end before the zero and nothing
  // would be tested.
  EXPECT_EQ(readName(infoBytes(std::string("Ab\0cd", 5))), "Ab");
}

}  // namespace
