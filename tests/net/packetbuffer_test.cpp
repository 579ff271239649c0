/*
 * Checks that PacketBuffer turns a byte stream back into whole messages wherever the receives cut
 * it. The tests push bytes in with feed, take messages out with drain or pop, and compare them
 * with hand-written blocks. A block is a letter, a four-byte number and a body, so the shortest
 * here, kKeepAlive, has 5 bytes. Each test builds its own buffers; only the constant blocks are
 * shared.
 */
#include "net/packetbuffer.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nettest::fromHex;

const MessageBlock kSpeed = fromHex("41 03000000 00004841 0000B442");
const MessageBlock kReady = fromHex("50 02000000 01 000000");
const MessageBlock kKeepAlive = fromHex("53 00000000");
const MessageBlock kPosition = fromHex("42 01000000 0000803F 000000C0 0000003F");

// Takes out whole messages only; a started one stays behind for the next feed, which lets a test
// drain between two receives.
std::vector<MessageBlock> drain(PacketBuffer& buffer) {
  std::vector<MessageBlock> messages;
  while (buffer.hasPacket()) messages.push_back(buffer.pop());
  return messages;
}

void feed(PacketBuffer& buffer, const MessageBlock& bytes, std::size_t begin, std::size_t end) {
  buffer.append(bytes.data() + begin, end - begin);
}

MessageBlock joined(const std::vector<MessageBlock>& parts) {
  MessageBlock all;
  for (const MessageBlock& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PacketBuffer, AMessageSplitOverThreeReceivesArrivesAfterTheLast) {
  PacketBuffer buffer;
  feed(buffer, kKeepAlive, 0, 2);
  feed(buffer, kKeepAlive, 2, 4);
  EXPECT_FALSE(buffer.hasPacket());
  feed(buffer, kKeepAlive, 4, 5);
  EXPECT_EQ(drain(buffer), std::vector<MessageBlock>{kKeepAlive});
}

TEST(PacketBuffer, OneReceiveWithTwoMessagesAndTheStartOfAThird) {
  PacketBuffer buffer;
  MessageBlock received = joined({kSpeed, kReady});
  received.insert(received.end(), kPosition.begin(), kPosition.begin() + 3);
  feed(buffer, received, 0, received.size());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(drain(buffer), (std::vector<MessageBlock>{kSpeed, kReady}));
  feed(buffer, kPosition, 3, kPosition.size());
  EXPECT_EQ(drain(buffer), std::vector<MessageBlock>{kPosition});
}

// Noise bytes start no message and cost one byte each; every honest message
// around them arrives whole, wherever the stream is cut.
TEST(PacketBuffer, EveryCutOfANoisyStreamGivesTheSameMessages) {
  const MessageBlock playerInfo = [] {
    // Zeros in the body start no message, so if the buffer lost its place inside these 111 bytes
    // it would drop them as noise and the block would be missing.
    MessageBlock info(111, 0);
    info[0] = 'F';
    info[1] = 5;
    info[5] = 'Z';
    return info;
  }();
  const std::vector<MessageBlock> messages = {kSpeed, kReady, playerInfo, kKeepAlive, kPosition};
  const MessageBlock stream =
      joined({fromHex("48"), kSpeed, fromHex("00"), kReady, fromHex("C1 61"), playerInfo, kKeepAlive, fromHex("FF"),
              kPosition, fromHex("48")});
  // The stream has 161 bytes, 155 of messages and 6 of noise, so 162 cuts run; at the first and
  // the last, one of the two feeds is empty.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    PacketBuffer buffer;
    feed(buffer, stream, 0, cut);
    std::vector<MessageBlock> arrived = drain(buffer);
    feed(buffer, stream, cut, stream.size());
    for (MessageBlock& message : drain(buffer)) arrived.push_back(message);
    EXPECT_EQ(arrived, messages);
  }
  PacketBuffer byteByByte;
  for (std::size_t i = 0; i < stream.size(); ++i) feed(byteByByte, stream, i, i + 1);
  EXPECT_EQ(drain(byteByByte), messages);
}

// What waits is what the network manager caps: whole messages and the start
// of the next, never a dropped byte. Taking messages a few at a time while
// more arrive keeps them whole and in order.
TEST(PacketBuffer, CountsWhatWaitsAndGivesItOutInOrderWhileMoreArrives) {
  PacketBuffer buffer;
  MessageBlock received = joined({fromHex("48"), kSpeed, kReady});
  received.insert(received.end(), kPosition.begin(), kPosition.begin() + 3);
  feed(buffer, received, 0, received.size());
  // Of the 26 bytes fed, the leading noise byte is not counted: 13 + 9 + 3 = 25 wait, and 12 after
  // the pop.
  EXPECT_EQ(buffer.bufferedBytes(), kSpeed.size() + kReady.size() + 3);
  buffer.pop();
  EXPECT_EQ(buffer.bufferedBytes(), kReady.size() + 3);

  PacketBuffer flooded;
  std::vector<MessageBlock> sent, taken;
  for (int round = 0; round < 1000; ++round) {
    MessageBlock ready = kReady;
    // The round goes into the low two bytes of the number, so the 1000 messages all differ and a
    // swapped or lost one shows.
    ready[1] = static_cast<uint8_t>(round);
    ready[2] = static_cast<uint8_t>(round >> 8);
    sent.push_back(ready);
    feed(flooded, ready, 0, ready.size());
    if (round % 3 == 0) taken.push_back(flooded.pop());
  }
  while (flooded.hasPacket()) taken.push_back(flooded.pop());
  EXPECT_EQ(taken, sent);
  EXPECT_EQ(flooded.bufferedBytes(), 0u);
}

TEST(PacketBuffer, PopWithNothingWaitingGivesAnEmptyBlock) {
  PacketBuffer buffer;
  // These are 5 of kSpeed's 13 bytes: the letter and number are complete, but the body is missing.
  feed(buffer, kSpeed, 0, 5);
  EXPECT_FALSE(buffer.hasPacket());
  EXPECT_TRUE(buffer.pop().empty());
}

}  // namespace
