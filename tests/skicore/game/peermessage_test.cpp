/*
 * Feeds hand-built wire blocks to readPeerMessage and checks which are refused and what the
 * accepted ones hold. A value that cannot be used, such as NaN, an undefined kind or a wrong
 * length, refuses the whole block. Speed, yaw, position, boost, score and colours that are finite
 * but out of range are brought back into it instead. Finish times are stricter: zero, negative and
 * too large ones are refused, not clamped.
 */
#include "skicore/game/peermessage.h"
#include "tests/skicore/game/wire_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace wiretest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Finish times are tried as doubles: the 1e300 case below is finite there but lies beyond the
// range of a float.
constexpr double kNaN64 = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf64 = std::numeric_limits<double>::infinity();

// Collision kind 3 is refused although kind 4 is accepted in a later test, so the kinds are a set
// with a gap and not a range. The count -2147483647 - 1 is the smallest int32_t, written this way
// because 2147483648 does not fit an int before the minus applies. The block cut short holds the
// letter and only three of the four header bytes.
TEST(PeerMessage, FieldsAPeerCannotUseRefuseTheWholeMessage) {
  const struct {
    const char* name;
    Bytes block;
  } cases[] = {
      {"speed NaN", speed(1, kNaN, 0.0f)},
      {"yaw infinite", speed(1, 3.0f, -kInf)},
      {"position NaN", position(1, Vector3(0.0f, kNaN, 0.0f))},
      {"position infinite", position(1, Vector3(kInf, 0.0f, 0.0f))},
      {"collision kind 3", collision(1, 2, 3)},
      {"collision kind 0", collision(1, 2, 0)},
      {"collision partner negative", collision(1, -1, 1)},
      {"start angle NaN", raceStart(5, kNaN)},
      {"colour NaN", looksWithColor(1, 2, Color(kNaN, 0.0f, 0.0f))},
      {"colour infinite", looksWithColor(1, 5, Color(0.0f, 0.0f, -kInf))},
      {"figure type 7", playerInfo(1, "Ida", 7, kSomeColors)},
      {"figure type -1", playerInfo(1, "Ida", -1, kSomeColors)},
      {"negative count to add", addPlayers(-1)},
      {"negative count to remove", removePlayers(-2147483647 - 1)},
      {"finish time NaN", finishTime(1, kNaN64)},
      {"finish time infinite", finishTime(1, kInf64)},
      {"finish time 1e300", finishTime(1, 1e300)},
      {"finish time a million seconds", finishTime(1, 1e6)},
      {"finish time 0", finishTime(1, 0.0)},
      {"finish time negative", finishTime(1, -12.0)},
      {"boost NaN", jump(1, kNaN)},
      {"heading NaN", directions(1, Vector3(kNaN, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f))},
      {"air heading zero", directions(1, Vector3(1.0f, 0.0f, 0.0f), Vector3())},
      {"heading infinite", directions(1, Vector3(kInf, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f))},
      {"cut short", Bytes{'A', 1, 0, 0}},
      {"one byte too many",
       [] {
         // The length has to match exactly: a complete message with a single zero byte behind it
         // is refused too.
         Bytes b = keepAlive(1);
         b.push_back(0);
         return b;
       }()},
      {"no letter", Bytes{'H', 0, 0, 0, 0}},
      {"a byte that starts no message, alone", Bytes{'!'}},
      {"empty", Bytes{}},
  };
  for (const auto& c : cases) {
    const PeerMessage m = readPeerMessage(c.block);
    EXPECT_FALSE(m.isAccepted()) << c.name;
  }
}

TEST(PeerMessage, ValuesAreHeldInTheRangesHonestPlayReaches) {
  // Speed is clamped to 0 through 55.5, while yaw wraps by whole turns: -90 becomes 270, and 725
  // less two turns becomes 5.
  const PeerMessage fast = readPeerMessage(speed(3, 1e30f, -90.0f));
  ASSERT_TRUE(fast.isAccepted());
  EXPECT_EQ(fast.header, 3);
  EXPECT_EQ(fast.speed, 55.5f);
  EXPECT_EQ(fast.yaw, 270.0f);
  EXPECT_EQ(readPeerMessage(speed(3, -4.0f, 725.0f)).speed, 0.0f);
  EXPECT_EQ(readPeerMessage(speed(3, -4.0f, 725.0f)).yaw, 5.0f);
  // Adding a full turn to -1e-6 rounds to exactly 360 in float. The yaw must still come out below
  // 360, so 0 is expected here.
  EXPECT_EQ(readPeerMessage(speed(3, 1.0f, -1e-6f)).yaw, 0.0f);

  // Each component is clamped by itself, so the 12.5 within bounds comes through unchanged.
  const PeerMessage far = readPeerMessage(position(1, Vector3(1e9f, -1e9f, 12.5f)));
  ASSERT_TRUE(far.isAccepted());
  EXPECT_EQ(far.position, Vector3(5000.0f, -5000.0f, 12.5f));

  // Boost runs from -15 for the strongest jump up to 0, so the positive 8 is cut to 0 and -6 is
  // kept.
  EXPECT_EQ(readPeerMessage(jump(1, -1e20f)).boost, -15.0f);
  EXPECT_EQ(readPeerMessage(jump(1, 8.0f)).boost, 0.0f);
  EXPECT_EQ(readPeerMessage(jump(1, -6.0f)).boost, -6.0f);
  EXPECT_EQ(readPeerMessage(stylePoints(1, -5)).score, 0);
  EXPECT_EQ(readPeerMessage(stylePoints(1, 2147483647)).score, 2147483647);
  // Just under the million seconds that the test above sees refused, and kept without rounding.
  EXPECT_EQ(readPeerMessage(finishTime(1, 999999.5)).time, 999999.5);

  const PeerMessage looks = readPeerMessage(looksWithColor(1, 0, Color(-3.0f, 0.5f, 7.0f)));
  ASSERT_TRUE(looks.isAccepted());
  EXPECT_EQ(looks.colors[0], Color(0.0f, 0.5f, 1.0f));
  EXPECT_EQ(looks.colors[3], kSomeColors[3]);

  const PeerMessage turned = readPeerMessage(directions(1, Vector3(0.0f, 0.0f, -3.0f), Vector3(0.0f, 2.0f, 0.0f)));
  ASSERT_TRUE(turned.isAccepted());
  EXPECT_EQ(turned.heading, Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(turned.airHeading, Vector3(0.0f, 1.0f, 0.0f));

  // Squares of such components overflow and underflow a float.
  const PeerMessage extreme = readPeerMessage(directions(1, Vector3(0.0f, -1.7e38f, 0.0f), Vector3(1e-40f, 0.0f, 0.0f)));
  // The square of 1e-40 is 0 in float, so a zero test on the squared length would mistake this air
  // heading for the zero vector, which is refused.
  ASSERT_TRUE(extreme.isAccepted());
  EXPECT_EQ(extreme.heading, Vector3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(extreme.airHeading, Vector3(1.0f, 0.0f, 0.0f));
}

// The name field is 30 bytes, with or without a terminator, and the name is
// kept as printable ASCII: no byte of it reaches a console or a file as a
// control character.
TEST(PeerMessage, NamesAreReadWithinTheirFieldAndMadePrintable) {
  const struct {
    const char* name;
    std::string field;
    std::string expected;
  } cases[] = {
      {"plain", "Mara", "Mara"},
      {"a line end and a key", "a\nIP=10.0.0.1", "a?IP=10.0.0.1"},
      {"escape sequence", "\x1b[2J\x1b]0;x\x07", "?[2J?]0;x?"},
      {"high bytes", "\xff\xfe\x80 z", "??? z"},
      {"tab and delete", "\t\x7f", "??"},
      {"no terminator", std::string(30, 'q'), std::string(30, 'q')},
      {"stops at the first zero", std::string("ab\0cd", 5), "ab"},
  };
  // Each unprintable byte becomes one question mark and the rest stays, so "\x1b[2J" reads as
  // "?[2J" and a name keeps its length. The field given as string("ab\0cd", 5) needs its explicit
  // length, or the literal would already end at the zero.
  for (const auto& c : cases) {
    const PeerMessage m = readPeerMessage(playerInfo(2, c.field, 0, kSomeColors));
    ASSERT_TRUE(m.isAccepted()) << c.name;
    EXPECT_EQ(m.name, c.expected) << c.name;
    EXPECT_EQ(m.figureType, 0) << c.name;
  }
}

TEST(PeerMessage, EveryLetterGivesItsFields) {
  EXPECT_EQ(readPeerMessage(collision(1, 42, 4)).other, 42);
  EXPECT_EQ(readPeerMessage(collision(1, 42, 4)).kind, 4);
  EXPECT_EQ(readPeerMessage(raceStart(-7, 2.5f)).seed, -7);
  EXPECT_EQ(readPeerMessage(raceStart(-7, 2.5f)).angle, 2.5f);
  EXPECT_EQ(readPeerMessage(addPlayers(3)).count, 3);
  EXPECT_EQ(readPeerMessage(removePlayers(1)).count, 1);
  EXPECT_EQ(readPeerMessage(gameType(4)).value, 4);
  EXPECT_EQ(readPeerMessage(timeOfDay(2048)).value, 2048);
  EXPECT_EQ(readPeerMessage(error(5)).value, 5);
  EXPECT_EQ(readPeerMessage(version(2, 4)).value, 4);
  EXPECT_TRUE(readPeerMessage(ready(2, true)).isReady);
  // Byte 5 is the flag, after the letter and four header bytes. The value 0x7f still means ready,
  // so the flag must not be compared with one exact value.
  Bytes anyByte = ready(2, true);
  anyByte[5] = 0x7f;
  EXPECT_TRUE(readPeerMessage(anyByte).isReady);
  EXPECT_FALSE(readPeerMessage(ready(2, false)).isReady);
  // For these letters the test checks only acceptance and the letter itself; the header of
  // playerNum is checked after the loop.
  for (const Bytes& block : {playerNum(5), keepAlive(5), backToLobby(), notReady(), Writer('E', 5).zeros(4).done()}) {
    const PeerMessage m = readPeerMessage(block);
    EXPECT_TRUE(m.isAccepted()) << block[0];
    EXPECT_EQ(m.letter, static_cast<char>(block[0]));
  }
  EXPECT_EQ(readPeerMessage(playerNum(5)).header, 5);
}

}  // namespace
