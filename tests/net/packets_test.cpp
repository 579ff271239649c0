/*
 * Checks the bytes that the packet classes write and the members they read back. Bytes go out
 * through bytesOf, which sets a fresh packet and copies its buffer, and come in through parsed,
 * which reads a block into another fresh packet, so nothing carries over between the two. Golden
 * blocks pin the wire form itself, because a round trip alone would pass if writer and reader
 * shared a mistake. The remaining tests cover blocks that parse refuses, zeroed fresh objects,
 * takeBuffer and the two ways to build a RawPacket.
 */
#include "net/packets.h"
#include "net/packetsizes.h"
#include "net/rawpacket.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using nettest::fromHex;

// P is named by the caller and Fields are deduced from the arguments, so the argument types
// matter: uint8_t{4} reaches set as a byte, a plain 4 as an int.
template <typename P, typename... Fields>
MessageBlock bytesOf(Fields... fields) {
  P packet;
  packet.set(fields...);
  return packet.getBuffer();
}

// A failed parse is reported with EXPECT_TRUE, since the fatal ASSERT macros return without a
// value and do not compile in a function that returns P. The test then goes on with whatever the
// packet holds.
template <typename P>
P parsed(const MessageBlock& block) {
  P packet;
  EXPECT_TRUE(packet.parse(block));
  return packet;
}

// Written by hand from the wire tables, so they do not just restate the encoder.
TEST(Packets, GoldenBytes) {
  // Values lie low byte first: 12.5f is 0x41480000 and becomes 00 00 48 41, 90.0f is 0x42B40000
  // and becomes 00 00 B4 42.
  EXPECT_EQ(bytesOf<SpeedPacket>(3, 12.5f, 90.0f), fromHex("41 03000000 00004841 0000B442"));
  EXPECT_EQ(bytesOf<ReadyPacket>(2, true), fromHex("50 02000000 01 000000"));
  EXPECT_EQ(bytesOf<ReadyPacket>(2, false), fromHex("50 02000000 00 000000"));
  EXPECT_EQ(bytesOf<KeepAlivePacket>(4), fromHex("53 04000000"));
  EXPECT_EQ(bytesOf<BackToLobbyPacket>(0), fromHex("54 00000000"));
  EXPECT_EQ(bytesOf<NotReadyPacket>(0), fromHex("55 00000000"));
  EXPECT_EQ(bytesOf<PlayerNumPacket>(3), fromHex("47 03000000"));
  EXPECT_EQ(bytesOf<ErrorPacket>(0, 4), fromHex("51 00000000 04000000"));
  EXPECT_EQ(bytesOf<VersionPacket>(-2, 4), fromHex("52 FEFFFFFF 04000000"));
  EXPECT_EQ(bytesOf<TimeOfDayPacket>(0, 2048), fromHex("4F 00000000 00080000"));
  EXPECT_EQ(bytesOf<CollisionPacket>(1, 7, uint8_t{4}), fromHex("43 01000000 07000000 04"));
  EXPECT_EQ(bytesOf<RaceStartPacket>(0, 0x01020304, -1.0f), fromHex("44 00000000 04030201 000080BF"));
  // The time is a double: 1.5 is 0x3FF8000000000000, so this body takes 8 bytes where a float
  // would take 4.
  EXPECT_EQ(bytesOf<FinishTimePacket>(1, 1.5), fromHex("4D 01000000 000000000000F83F"));
  EXPECT_EQ(bytesOf<JumpPacket>(5, 2.0f), fromHex("4E 05000000 00000040"));
  EXPECT_EQ(bytesOf<PositionPacket>(1, Vector3(1.0f, -2.0f, 0.5f)), fromHex("42 01000000 0000803F 000000C0 0000003F"));
  EXPECT_EQ(bytesOf<DirectionPacket>(1, Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f)),
            fromHex("56 01000000 00000000 00000000 0000803F 000080BF 00000000 00000000"));
}

// Every class: the setter gives N + 1 bytes with the letter and the header
// number in front, and a fresh object reads every member back.
struct RoundTrip {
  char letter;
  std::function<MessageBlock()> write;
  std::function<void(const MessageBlock&)> expectReadBack;
};

// The rows use number 6 and values other than zero, so a member left at its fresh zero is noticed.
// The finish time has more digits than a float can hold, which would show a double narrowed on the
// way.
TEST(Packets, EveryClassReadsBackWhatItWrote) {
  const Vector3 a(1.5f, -2.25f, 3.0f);
  const Vector3 b(-0.5f, 0.0f, 0.75f);
  const RoundTrip cases[] = {
      {'A', [] { return bytesOf<SpeedPacket>(6, 31.5f, -170.25f); },
       [](const MessageBlock& m) {
         auto p = parsed<SpeedPacket>(m);
         EXPECT_EQ(p.getSpeed(), 31.5f);
         EXPECT_EQ(p.getYaw(), -170.25f);
       }},
      {'B', [&] { return bytesOf<PositionPacket>(6, a); },
       [&](const MessageBlock& m) { EXPECT_EQ(parsed<PositionPacket>(m).getPosition(), a); }},
      {'C', [] { return bytesOf<CollisionPacket>(6, 42, uint8_t{1}); },
       [](const MessageBlock& m) {
         auto p = parsed<CollisionPacket>(m);
         EXPECT_EQ(p.getOther(), 42);
         EXPECT_EQ(p.getKind(), 1);
       }},
      {'D', [] { return bytesOf<RaceStartPacket>(6, 1234567, 2.5f); },
       [](const MessageBlock& m) {
         auto p = parsed<RaceStartPacket>(m);
         EXPECT_EQ(p.getSeed(), 1234567);
         EXPECT_EQ(p.getAngle(), 2.5f);
       }},
      {'F',
       [] {
         return bytesOf<PlayerInfoPacket>(6, std::string("Anna"), 1, Color(0.1f, 0.2f, 0.3f), Color(0.4f, 0.5f, 0.6f),
                                          Color(0.7f, 0.8f, 0.9f), Color(1.0f, 0.0f, 0.5f), Color(0.25f, 0.5f, 0.75f),
                                          Color(0.0f, 1.0f, 0.0f));
       },
       [](const MessageBlock& m) {
         auto p = parsed<PlayerInfoPacket>(m);
         EXPECT_EQ(p.getName(), "Anna");
         EXPECT_EQ(p.getAvatarType(), 1);
         EXPECT_EQ(p.getHairColor(), Color(0.1f, 0.2f, 0.3f));
         EXPECT_EQ(p.getSkinColor(), Color(0.4f, 0.5f, 0.6f));
         EXPECT_EQ(p.getJacketColor(), Color(0.7f, 0.8f, 0.9f));
         EXPECT_EQ(p.getGlovesColor(), Color(1.0f, 0.0f, 0.5f));
         EXPECT_EQ(p.getTrousersColor(), Color(0.25f, 0.5f, 0.75f));
         EXPECT_EQ(p.getShoesColor(), Color(0.0f, 1.0f, 0.0f));
       }},
      {'G', [] { return bytesOf<PlayerNumPacket>(6); }, [](const MessageBlock& m) { parsed<PlayerNumPacket>(m); }},
      {'I', [] { return bytesOf<AddPlayersPacket>(6, 3); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<AddPlayersPacket>(m).getCount(), 3); }},
      {'J', [] { return bytesOf<RemovePlayersPacket>(6, 2); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<RemovePlayersPacket>(m).getCount(), 2); }},
      {'K', [] { return bytesOf<GameTypePacket>(6, 16); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<GameTypePacket>(m).getGameType(), 16); }},
      {'L', [] { return bytesOf<StylePointsPacket>(6, -1500); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<StylePointsPacket>(m).getScore(), -1500); }},
      {'M', [] { return bytesOf<FinishTimePacket>(6, 83.456789012345); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<FinishTimePacket>(m).getTime(), 83.456789012345); }},
      {'N', [] { return bytesOf<JumpPacket>(6, -12.75f); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<JumpPacket>(m).getBoost(), -12.75f); }},
      {'O', [] { return bytesOf<TimeOfDayPacket>(6, 2048); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<TimeOfDayPacket>(m).getTimeOfDay(), 2048); }},
      {'P', [] { return bytesOf<ReadyPacket>(6, true); },
       [](const MessageBlock& m) { EXPECT_TRUE(parsed<ReadyPacket>(m).isReady()); }},
      {'Q', [] { return bytesOf<ErrorPacket>(6, 5); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<ErrorPacket>(m).getCode(), 5); }},
      {'R', [] { return bytesOf<VersionPacket>(6, 4); },
       [](const MessageBlock& m) { EXPECT_EQ(parsed<VersionPacket>(m).getVersion(), 4); }},
      {'S', [] { return bytesOf<KeepAlivePacket>(6); }, [](const MessageBlock& m) { parsed<KeepAlivePacket>(m); }},
      {'T', [] { return bytesOf<BackToLobbyPacket>(6); }, [](const MessageBlock& m) { parsed<BackToLobbyPacket>(m); }},
      {'U', [] { return bytesOf<NotReadyPacket>(6); }, [](const MessageBlock& m) { parsed<NotReadyPacket>(m); }},
      {'V', [&] { return bytesOf<DirectionPacket>(6, a, b); },
       [&](const MessageBlock& m) {
         auto p = parsed<DirectionPacket>(m);
         EXPECT_EQ(p.getHeading(), a);
         EXPECT_EQ(p.getAirHeading(), b);
       }},
  };
  // Guards against a lost row. PacketSizes also gives E a length, but E has no row here, so there
  // are 20 rows for 21 letters with a length.
  ASSERT_EQ(std::size(cases), 20u);
  const PacketSizes sizes;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.letter);
    const MessageBlock message = c.write();
    // messageLength leaves the letter out, hence the + 1: a SpeedPacket has 12 + 1 = 13 bytes.
    // This is an ASSERT because the next lines index into the message and would read past the end
    // of a short one.
    ASSERT_EQ(message.size(), sizes.messageLength(c.letter) + 1);
    EXPECT_EQ(message[0], static_cast<uint8_t>(c.letter));
    EXPECT_EQ(MessageBlock(message.begin() + 1, message.begin() + 5), fromHex("06000000"));
    c.expectReadBack(message);
    RawPacket header(message);
    EXPECT_EQ(header.getBuffer(), message);
  }
}

TEST(Packets, ParseReadsTheHeaderNumber) {
  // FE FF FF FF must come back as -2 and not as 4294967294: the number is signed.
  EXPECT_EQ(parsed<KeepAlivePacket>(fromHex("53 FEFFFFFF")).getPlayerNum(), -2);
  EXPECT_EQ(parsed<ErrorPacket>(fromHex("51 07000000 03000000")).getPlayerNum(), 7);
}

TEST(Packets, AnyNonZeroReadyByteMeansReady) {
  // 0x80 has only its top bit set, so a comparison with 1 would miss it. In the second block the
  // FF bytes come after the ready byte and must not count.
  EXPECT_TRUE(parsed<ReadyPacket>(fromHex("50 01000000 80 000000")).isReady());
  EXPECT_FALSE(parsed<ReadyPacket>(fromHex("50 01000000 00 FFFFFF")).isReady());
}

// The receiver never builds a class that does not match; if it did, nothing
// would be read, and nothing read past a short block either.
TEST(Packets, ABlockOfAnotherLetterOrTooShortLeavesTheMembers) {
  SpeedPacket packet;
  // Values that differ from the refused blocks reveal a partial read. The 9-byte block below holds
  // number 1 and speed 1.0 whole, so copying members before checking the length would turn 2 and
  // 4.0 into those.
  packet.set(2, 4.0f, 8.0f);
  // This block has 17 bytes where a SpeedPacket needs 13, so only the letter can refuse it.
  EXPECT_FALSE(packet.parse(fromHex("42 01000000 0000803F 000000C0 0000003F")));
  EXPECT_FALSE(packet.parse(fromHex("41 01000000 0000803F")));
  EXPECT_FALSE(packet.parse({}));
  EXPECT_EQ(packet.getPlayerNum(), 2);
  EXPECT_EQ(packet.getSpeed(), 4.0f);
  EXPECT_EQ(packet.getYaw(), 8.0f);
  EXPECT_EQ(packet.getBuffer(), bytesOf<SpeedPacket>(2, 4.0f, 8.0f));
}

TEST(Packets, FreshPacketsHoldZeros) {
  PlayerInfoPacket info;
  EXPECT_EQ(info.getPlayerNum(), 0);
  EXPECT_EQ(info.getName(), "");
  EXPECT_EQ(info.getAvatarType(), 0);
  EXPECT_EQ(info.getHairColor(), Color(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(info.getShoesColor(), Color(0.0f, 0.0f, 0.0f));
  // The buffer is filled by set and not by construction, so a fresh packet has no bytes to send.
  EXPECT_TRUE(info.getBuffer().empty());
  EXPECT_EQ(CollisionPacket().getKind(), 0);
  EXPECT_FALSE(ReadyPacket().isReady());
  EXPECT_EQ(FinishTimePacket().getTime(), 0.0);
}

TEST(Packets, TakingTheBufferLeavesThePacketEmpty) {
  ErrorPacket packet;
  packet.set(0, 5);
  EXPECT_EQ(packet.takeBuffer(), fromHex("51 00000000 05000000"));
  EXPECT_TRUE(packet.getBuffer().empty());
}

TEST(RawPacket, CopiesAnotherPacketWhole) {
  JumpPacket jump;
  jump.set(3, 7.5f);
  const RawPacket copy(jump);
  EXPECT_EQ(copy.getProtId(), 'N');
  EXPECT_EQ(copy.getPlayerNum(), 3);
  EXPECT_EQ(copy.getBuffer(), jump.getBuffer());
}

TEST(RawPacket, TakesOneMessageFromTheFrontOfABlock) {
  // The block holds 5 + 9 bytes; S has length 4, so the copy stops after 5. The bytes carry number
  // 2, yet getPlayerNum stays 0: built from a block, a RawPacket does not read the number out,
  // whereas a copy of a packet in the test above keeps its 3.
  const RawPacket copy(fromHex("53 02000000 50 02000000 01 000000"));
  EXPECT_EQ(copy.getProtId(), 'S');
  EXPECT_EQ(copy.getPlayerNum(), 0);
  EXPECT_EQ(copy.getBuffer(), fromHex("53 02000000"));
}

TEST(RawPacket, ABlockThatHoldsNoWholeMessageGivesNoBytes) {
  // A needs 12 bytes after its letter and gets 6 here; 48 in the next line starts no message at
  // all, whatever follows it.
  EXPECT_TRUE(RawPacket(fromHex("41 03000000 0000")).getBuffer().empty());
  EXPECT_TRUE(RawPacket(fromHex("48 00000000")).getBuffer().empty());
  EXPECT_TRUE(RawPacket(MessageBlock{}).getBuffer().empty());
}

}  // namespace
