// What the host passes on from one client to the others is made afresh from
// what it took: honest messages go on byte for byte, hostile ones only in
// their cleaned form, and refused ones not at all. Looks go on once a frame.
#include "skicore/racers/player.h"
#include "skicore/racers/racerlimits.h"
#include "tests/skicore/game/network_fixture.h"

#include <limits>
#include <optional>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const Color kOtherColors[6] = {{0.9f, 0.1f, 0.1f}, {0.2f, 0.9f, 0.2f}, {0.1f, 0.1f, 0.9f},
                               {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.1f}};

// As the sender's racer keeps it: scaled to unit length in float.
Vector3 unit(float x, float y, float z) {
  Vector3 v(x, y, z);
  v.normalize();
  return v;
}

class RelayTest : public NetworkGameTest {
 protected:
  // [host, bot, A, B] racing: A is player 2 on connection 0, B hears on connection 1.
  std::vector<Bytes> relayToBOf(const Bytes& fromA) {
    hostWithTwoClients(true);
    feed(fromA, 0);
    EXPECT_TRUE(drain(0).empty()) << "nothing goes back to A";
    return drain(1);
  }
};

TEST_F(RelayTest, AnHonestMessageOfEveryRelayedLetterGoesOnByteForByte) {
  const struct {
    const char* name;
    Bytes block;
  } cases[] = {
      {"speed", speed(2, 23.75f, 271.5f)},
      {"standing, facing the start", speed(2, 0.0f, 0.0f)},
      {"top speed", speed(2, kTopSpeed, 359.99f)},
      {"position within reach", position(2, Vector3(-41.25f, -73.125f, 38.75f))},
      {"looks", playerInfo(2, "Ida", kBoarderFigure, kSomeColors)},
      {"looks with a name of 30", playerInfo(2, "Abcdefghijklmnopqrstuvwxyz1234", kCarverFigure, kOtherColors)},
      {"style points", stylePoints(2, 1234)},
      {"no style points", stylePoints(2, 0)},
      {"jump", jump(2, -7.25f)},
      {"full jump", jump(2, Player::kFullCharge)},
      {"ready", ready(2, true)},
      {"not ready", ready(2, false)},
      {"directions", directions(2, unit(-0.8f, -0.3f, 0.52f), unit(-0.7f, -0.2f, 0.61f))},
      {"directions along the axes", directions(2, Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f))},
  };
  for (const auto& c : cases) EXPECT_EQ(relayToBOf(c.block), std::vector<Bytes>{c.block}) << c.name;
}

TEST_F(RelayTest, AHostileMessageGoesOnOnlyCleanedOrNotAtAll) {
  const struct {
    const char* name;
    Bytes block;
    std::optional<Bytes> relayed;  // none: refused
  } cases[] = {
      {"speed and yaw out of range", speed(2, 1e38f, -30.0f), speed(2, kTopSpeed, 330.0f)},
      {"negative speed, yaw of two turns", speed(2, -5.0f, 720.0f), speed(2, 0.0f, 0.0f)},
      {"speed NaN", speed(2, kNaN, 10.0f), std::nullopt},
      {"position far away", position(2, Vector3(1e38f, -1e38f, 7.0f)), std::nullopt},
      {"position infinite", position(2, Vector3(0.0f, kInf, 0.0f)), std::nullopt},
      {"name with control bytes", playerInfo(2, "\x1b[31m\r\n\aIda\xff", kCarverFigure, kSomeColors),
       playerInfo(2, "?[31m???Ida?", kCarverFigure, kSomeColors)},
      {"colours out of range", looksWithColor(2, 0, Color(-3.0f, 0.5f, 7.0f)),
       looksWithColor(2, 0, Color(0.0f, 0.5f, 1.0f))},
      {"colour NaN", looksWithColor(2, 4, Color(0.0f, kNaN, 0.0f)), std::nullopt},
      {"figure type 9", playerInfo(2, "Ida", 9, kSomeColors), std::nullopt},
      {"negative style points", stylePoints(2, -500), stylePoints(2, 0)},
      {"negative finish time", finishTime(2, -3.0), std::nullopt},
      {"jump down", jump(2, 1e38f), jump(2, 0.0f)},
      {"jump beyond a full one", jump(2, -1e38f), jump(2, Player::kFullCharge)},
      {"ready flag 7 and bytes after it", Writer('P', 2).byte(7).byte(1).byte(2).byte(3).done(), ready(2, true)},
      {"directions of any length", directions(2, Vector3(3.0f, 0.0f, 4.0f), Vector3(0.0f, -2.0f, 0.0f)),
       directions(2, Vector3(0.6f, 0.0f, 0.8f), Vector3(0.0f, -1.0f, 0.0f))},
      {"no heading", directions(2, Vector3(), Vector3(1.0f, 0.0f, 0.0f)), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::vector<Bytes> expected = c.relayed ? std::vector<Bytes>{*c.relayed} : std::vector<Bytes>{};
    EXPECT_EQ(relayToBOf(c.block), expected) << c.name;
  }
}

// Alternating looks in one frame: A's figure changes once, and B hears the
// change it took; the newest of the rest follows at the next frame.
TEST_F(RelayTest, LooksChangeAndGoOnAtMostOnceAFrame) {
  hostWithTwoClients(false);
  const Bytes first = playerInfo(2, "Ida", kCarverFigure, kSomeColors);
  const Bytes other = playerInfo(2, "Eva", kBoarderFigure, kOtherColors);
  const Bytes last = playerInfo(2, "Ende", kBoarderFigure, kSomeColors);
  for (int i = 0; i < 9; ++i) feed(i % 2 == 0 ? first : other, 0);
  feed(last, 0);
  const Player& a = *game->players[2];
  EXPECT_EQ(a.getName(), "Ida");
  EXPECT_EQ(a.getAvatar().getType(), kCarverFigure);
  EXPECT_EQ(drain(1), std::vector<Bytes>{first});

  frame(16);
  EXPECT_EQ(a.getName(), "Ende");
  EXPECT_EQ(a.getAvatar().getType(), kBoarderFigure);
  EXPECT_EQ(drain(1), std::vector<Bytes>{last});
  frame(16);
  EXPECT_TRUE(drain(1).empty());
  EXPECT_TRUE(drain(0).empty());
  expectInvariants();
}

}  // namespace
}  // namespace skicoretest
