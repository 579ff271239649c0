// Every byte 0 to 255 against the answers the protocol gave before its facts
// were gathered into one table: nothing on the wire may change with it.
#include "net/packetsizes.h"
#include "net/protocol.h"

#include <gtest/gtest.h>

namespace {

enum class Trust { kNever, kOwnPlayer, kAnyPlayer };

struct Answers {
  unsigned length = 0;
  Trust fromClient = Trust::kNever;
  bool isRelayed = false;
  bool changesLobby = false;
};

// Taken down from the length array and the letter lists of the game's
// message handling before the table; every other byte starts no message.
// The keep-alive (S) is taken from every client, for its own connection.
struct GoldenRow {
  char letter;
  Answers answers;
};
constexpr Trust kNever = Trust::kNever;
constexpr Trust kOwn = Trust::kOwnPlayer;
constexpr Trust kAny = Trust::kAnyPlayer;
constexpr GoldenRow kGolden[] = {
    {'A', {12, kOwn, true, false}},   {'B', {16, kOwn, true, false}},  {'C', {9, kNever, false, false}},
    {'D', {12, kNever, false, false}}, {'E', {8, kAny, false, false}},  {'F', {110, kOwn, true, false}},
    {'G', {4, kNever, false, false}},  {'I', {8, kNever, false, true}}, {'J', {8, kNever, false, true}},
    {'K', {8, kNever, false, true}},   {'L', {8, kOwn, true, false}},   {'M', {12, kOwn, true, false}},
    {'N', {8, kOwn, true, false}},     {'O', {8, kNever, false, true}}, {'P', {8, kOwn, true, false}},
    {'Q', {8, kNever, false, false}},  {'R', {8, kOwn, false, false}},  {'S', {4, kAny, false, false}},
    {'T', {4, kNever, false, false}},  {'U', {4, kNever, false, false}}, {'V', {28, kOwn, true, false}},
};

Answers goldenAnswers(unsigned byte) {
  for (const GoldenRow& row : kGolden)
    if (static_cast<unsigned char>(row.letter) == byte) return row.answers;
  return {};
}

Answers codeAnswers(char letter) {
  Answers a;
  a.length = PacketSizes().messageLength(letter);
  if (protocol::hostTakesFromClient(letter, false)) {
    a.fromClient = Trust::kAnyPlayer;
  } else if (protocol::hostTakesFromClient(letter, true)) {
    a.fromClient = Trust::kOwnPlayer;
  }
  a.isRelayed = protocol::isRelayed(letter);
  a.changesLobby = protocol::changesLobby(letter);
  return a;
}

TEST(Protocol, EveryByteGetsTheAnswersItGotBeforeTheTable) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const Answers want = goldenAnswers(byte);
    const Answers got = codeAnswers(static_cast<char>(byte));
    EXPECT_EQ(got.length, want.length) << "byte " << byte;
    EXPECT_EQ(got.fromClient, want.fromClient) << "byte " << byte;
    EXPECT_EQ(got.isRelayed, want.isRelayed) << "byte " << byte;
    EXPECT_EQ(got.changesLobby, want.changesLobby) << "byte " << byte;
  }
}

// A client may send exactly the player state for its own player, and the
// keep-alive and E under any number; the rest only the host says.
TEST(Protocol, TheHostTrustsAClientOnlyWithWhatItMaySend) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char letter = static_cast<char>(byte);
    const bool fromClients = protocol::senderOf(letter) == protocol::Sender::kClients;
    EXPECT_EQ(protocol::hostTakesFromClient(letter, true), fromClients) << "byte " << byte;
    EXPECT_EQ(protocol::hostTakesFromClient(letter, false), fromClients && !protocol::isPlayerState(letter))
        << "byte " << byte;
    EXPECT_TRUE(fromClients || !protocol::isPlayerState(letter)) << "byte " << byte;
  }
}

}  // namespace
