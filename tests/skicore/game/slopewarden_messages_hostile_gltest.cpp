// Messages no honest peer sends, fed to the game in every role: none may
// crash it, hang it, break its lists or let one client act for another.
#include "tests/skicore/game/network_fixture.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class HostileTest : public NetworkGameTest {
 protected:
  // What a message may change, as one comparable picture.
  struct Picture {
    std::vector<std::string> names;
    std::vector<Vector3> positions;
    std::vector<bool> ready;
    std::vector<double> results;
    std::vector<int> scores;
    uint32_t flags;
    std::size_t obstacles;
    bool operator==(const Picture& o) const {
      return names == o.names && positions == o.positions && ready == o.ready && results == o.results &&
             scores == o.scores && flags == o.flags && obstacles == o.obstacles;
    }
  };

  Picture picture() const {
    Picture p{{}, {}, {}, game->results, {}, game->flags, game->obstacles.size()};
    for (unsigned i = 0; i < game->players.size(); ++i) {
      p.names.push_back(game->players[i]->getName());
      p.positions.push_back(game->players[i]->getPosition());
      p.ready.push_back(game->players[i]->isReady());
      p.scores.push_back(game->stylePoints[i]->getScore());
    }
    return p;
  }
};

// Connection 0 is client A, player 2. Nothing here is A's to say: letters only
// the host sends, messages for other players, collisions, and values no honest
// racer has.
const struct {
  const char* name;
  Bytes block;
} kIgnoredFromClientA[] = {
    {"race start", raceStart(1, 1.0f)},
    {"a player number", playerNum(2)},
    {"players added", addPlayers(5)},
    {"a huge count of players added", addPlayers(2147483647)},
    {"players removed", removePlayers(2)},
    {"discipline", gameType(4)},
    {"daytime", timeOfDay(2048)},
    {"an error", error(3)},
    {"back to the lobby", backToLobby()},
    {"not ready", notReady()},
    {"a collision", collision(2, 3, 1)},
    {"a collision with a far obstacle", collision(2, 1000000000, 4)},
    {"the host's position", position(0, Vector3(1.0f, -900.0f, 1.0f))},
    {"the host's name", playerInfo(0, "\nIP=6.6.6.6", 1, kSomeColors)},
    {"the bot's result", finishTime(1, 0.001)},
    {"B's readiness", ready(3, true)},
    {"B's old version", version(3, 1)},
    {"B's points", stylePoints(3, 99999)},
    {"the host's jump", jump(0, -15.0f)},
    {"the host's speed", speed(0, 50.0f, 10.0f)},
    {"B's directions", directions(3, Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f))},
    {"a number past the list", position(9, Vector3())},
    {"a negative number", position(-2147483647 - 1, Vector3())},
    {"its own speed NaN", speed(2, kNaN, 0.0f)},
    {"its own yaw infinite", speed(2, 1.0f, kInf)},
    {"its own position NaN", position(2, Vector3(kNaN, 0.0f, 0.0f))},
    {"its own finish time NaN", finishTime(2, std::nan(""))},
    {"its own finish time infinite", finishTime(2, std::numeric_limits<double>::infinity())},
    {"its own finish time negative", finishTime(2, -3.0)},
    {"its own finish time huge", finishTime(2, 1e300)},
    {"its own boost NaN", jump(2, kNaN)},
    {"its own zero heading", directions(2, Vector3(), Vector3(1.0f, 0.0f, 0.0f))},
    {"its own colour NaN", looksWithColor(2, 2, Color(kNaN, 0.0f, 0.0f))},
    {"its own figure type 9", playerInfo(2, "A", 9, kSomeColors)},
};

TEST_F(HostileTest, AHostIgnoresWhatAClientHasNoRightToSay) {
  for (bool isRacing : {false, true}) {
    hostWithTwoClients(isRacing);
    for (const auto& c : kIgnoredFromClientA) {
      const Picture before = picture();
      feed(c.block, 0);
      EXPECT_TRUE(picture() == before) << c.name << (isRacing ? " in a race" : " in the lobby");
      EXPECT_TRUE(drain(1).empty()) << c.name << ": nothing is passed on to B";
      EXPECT_TRUE(drain(0).empty()) << c.name;
      expectInvariants();
    }
    EXPECT_EQ(game->players.size(), 4u);
  }
}

TEST_F(HostileTest, AClientsOwnStateIsHeldInRangeAndItsNamePrintable) {
  hostWithTwoClients(true);
  const Player& a = *game->players[2];
  feed(speed(2, 1e30f, -30.0f), 0);
  EXPECT_EQ(a.getSpeed(), 55.5f);
  EXPECT_FLOAT_EQ(a.getYaw(), 330.0f);
  const Vector3 place = a.getPosition();
  feed(position(2, Vector3(-1e30f, 3e9f, 7.0f)), 0);
  EXPECT_EQ(a.getPosition(), place) << "out of reach";
  feed(stylePoints(2, -500), 0);
  EXPECT_EQ(game->stylePoints[2]->getScore(), 0);
  feed(playerInfo(2, std::string("\x1b[31m\nIP=6.6.6.6\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2", 30), 1,
                  kSomeColors),
       0);
  EXPECT_EQ(a.getName(), "?[31m?IP=6.6.6.6??????????????");
  expectInvariants();
}

// After all of it the host's file keeps its own settings and printable records.
TEST_F(HostileTest, NothingAClientSaysReachesTheHostsConfigurationFile) {
  hostWithTwoClients(true);
  for (const auto& c : kIgnoredFromClientA) feed(c.block, 0);
  feed(playerInfo(2, "x\nName=Hacker\nIP=6.6.6.6", 1, kSomeColors), 0);
  feed(position(2, Vector3(5.0f, -900.0f, 5.0f)), 0);  // its own finish, under its own name
  for (int i = 0; i < 5; ++i) frame(16);
  {
    testsupport::CapturedStreams quiet;
    game->configDirty = true;
    game->saveConfig();
  }
  startGame();
  EXPECT_EQ(game->players[0]->getName(), "Spieler");
  EXPECT_EQ(game->serverAddress, "127.0.0.1");
  for (const HighscoreEntry* record : {&game->freestyleRecord, &game->downhillRecord, &game->slalomRecord}) {
    for (char c : record->holder) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << record->holder;
    EXPECT_TRUE(std::isfinite(record->value));
    EXPECT_GE(record->value, 0.0);
  }
}

// A client with own number 2 in a race: the host's collisions about its own
// racer count only where the two touch on this machine, each pair once a
// frame, and the crash lines are held back like every peer line.
TEST_F(HostileTest, AClientTakesCollisionsOfItsOwnRacerOnlyInContactAndOnceAFrame) {
  becomeClient(2, 4);
  startClientRace();
  testsupport::CapturedStreams quiet;
  Player& own = *game->players[0];
  Player& other = *game->players[1];
  auto placeInContact = [&] {
    for (auto& player : game->players) player->restart(0.0f);
    own.setPosition(Vector3(10.0f, -20.0f, 0.0f));
    own.setSpeed(5.0f);
    other.setPosition(Vector3(11.0f, -20.0f, 0.0f));
    game->obstacles[0]->setPosition(Vector3(10.0f, -20.0f, 2.0f));
  };
  placeInContact();
  other.setPosition(Vector3(40.0f, -20.0f, 0.0f));
  game->obstacles[0]->setPosition(Vector3(10.0f, -20.0f, 40.0f));
  for (int i = 0; i < 100; ++i) {
    feed(collision(2, 1, 1));
    feed(collision(2, 0, 4));
  }
  EXPECT_EQ(own.getPosition(), Vector3(10.0f, -20.0f, 0.0f)) << "nothing touches it here";
  EXPECT_EQ(own.getSpeed(), 5.0f);

  log.clear();
  for (int round = 0; round < 3; ++round) {
    if (round > 0) frame(16);
    placeInContact();
    for (int i = 0; i < 100; ++i) feed(collision(2, 1, 1));
    EXPECT_EQ(own.getPosition(), Vector3(5.0f, -20.0f, 0.0f)) << "thrown off once, by its speed";
    EXPECT_EQ(own.getSpeed(), 0.0f);
  }
  EXPECT_EQ(testsupport::countOf(log, "Spieler: *CRASH!*"), 1u) << log;
}

// Each message of the flood adds or removes five racers. A frame adds no more
// racers than a game holds; the figures of those still there are built with
// the next frame, once; and the lines of coming and going are held back.
TEST_F(HostileTest, AFloodOfAddedAndRemovedRacersCostsAFrameNoMoreThanAFullGame) {
  becomeClient(0, 3);  // so that the messages' number 0 names a racer when all others are gone
  frame(16);
  platform::advanceTestClock(PeerLog::kQuietMs);
  const unsigned long before = Avatar::builtCount();
  for (int i = 0; i < 200; ++i) {
    feed(addPlayers(5));
    feed(removePlayers(5));
  }
  feed(addPlayers(2));
  EXPECT_EQ(Avatar::builtCount(), before) << "no figure is built before the frame";
  EXPECT_EQ(testsupport::countOf(out, " has stopped.\n"), 1u);
  EXPECT_EQ(testsupport::countOf(out, "Loesche Spieler \"\"\n"), 1u);
  const std::size_t racers = game->players.size();
  ASSERT_EQ(racers, 3u);
  frame(16);
  EXPECT_EQ(Avatar::builtCount(), before + (racers - 1)) << "the new racers that are still there";
  frame(16);
  EXPECT_EQ(Avatar::builtCount(), before + (racers - 1));
  feed(addPlayers(2));
  EXPECT_EQ(game->players.size(), racers + 2) << "the next frame adds again";
  expectInvariants();
}

// A host and its clients, lobby and race, fed about 10^5 messages that are
// honest ones with bytes changed, from any connection. The test stands in for
// the network manager: it carries out the closes the game asks for and lets
// a little time pass between messages, so time-outs and losses happen too.
TEST_F(HostileTest, ManyMutatedMessagesInEveryRoleLeaveTheGameWhole) {
  std::mt19937 random(20050101);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int32_t headers[] = {0, 1, 2, 3, 4, 7, 8, 9, -1, 1000000, -2147483647 - 1};
  const uint32_t interesting[] = {0x7fc00000, 0x7f800000, 0xff800000, 0x7f7fffff, 0x80000000,
                                  0xffffffff, 0x00000000, 0x3f800000, 0x00000008, 0x00000800};
  const std::function<Bytes(int32_t)> honest[] = {
      [](int32_t n) { return speed(n, 12.0f, 45.0f); },
      [](int32_t n) { return position(n, Vector3(10.0f, -100.0f, 20.0f)); },
      [](int32_t n) { return collision(n, 1, 1); },
      [](int32_t n) { return collision(n, 2, 4); },
      [](int32_t) { return raceStart(7, 0.5f); },
      [](int32_t n) { return playerInfo(n, "Nina", 0, kSomeColors); },
      [](int32_t n) { return playerNum(n); },
      [](int32_t) { return addPlayers(1); },
      [](int32_t) { return removePlayers(1); },
      [](int32_t) { return gameType(16); },
      [](int32_t n) { return stylePoints(n, 500); },
      [](int32_t n) { return finishTime(n, 70.0); },
      [](int32_t n) { return jump(n, -7.0f); },
      [](int32_t) { return timeOfDay(2048); },
      [](int32_t n) { return ready(n, true); },
      [](int32_t) { return error(3); },
      [](int32_t n) { return version(n, 3); },
      [](int32_t n) { return keepAlive(n); },
      [](int32_t) { return backToLobby(); },
      [](int32_t) { return notReady(); },
      [](int32_t n) { return directions(n, Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f)); },
      [](int32_t n) { return Writer('E', n).zeros(4).done(); },
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  constexpr int kMessages = 100000;
  constexpr int kPerRole = 2500;
  int handled = 0;
  for (int round = 0; handled < kMessages && std::chrono::steady_clock::now() < deadline; ++round) {
    const int role = round % 5;
    if (role <= 1) {
      hostWithTwoClients(role == 1);
    } else {
      becomeClient(role == 2 ? 0 : 2, 4);
      if (role == 4) startClientRace();
    }
    testsupport::CapturedStreams quiet;
    for (int i = 0; i < kPerRole && handled < kMessages; ++i, ++handled) {
      Bytes block = honest[pick(std::size(honest))](headers[pick(std::size(headers))]);
      for (int changes = pick(4); changes > 0; --changes) {
        const std::size_t at = 1 + static_cast<std::size_t>(pick(static_cast<int>(block.size()) - 1));
        if (pick(2) == 0 || at + 4 > block.size()) {
          block[at] = static_cast<uint8_t>(random());
        } else {
          const uint32_t v = interesting[pick(std::size(interesting))];
          for (int b = 0; b < 4; ++b) block[at + b] = static_cast<uint8_t>(v >> (8 * b));
        }
      }
      const unsigned connection = static_cast<unsigned>(pick(static_cast<int>(game->connections.count()) + 1));
      game->handleMessage(block, connection);
      ASSERT_TRUE(invariantsHold()) << "message " << handled << ", letter " << block[0] << ", role " << role;
      game->connections.tick(0.02f, game->isNetworkServer());
      carryOutCloses();
      ASSERT_TRUE(invariantsHold()) << "after the closes of message " << handled;
      if (game->isNetworkServer() && game->players.size() < 3 && (game->flags & flagLobby)) accept();
      if (i % 500 == 0) {
        platform::advanceTestClock(16);
        game->tick();
        quiet.clear();
      }
    }
  }
  EXPECT_GT(handled, 10000);
}

}  // namespace
}  // namespace skicoretest
