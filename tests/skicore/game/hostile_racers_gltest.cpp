// Racers that a hostile client moves where no honest racer goes: ahead of the
// start, and onto another racer to keep it down.
#include "skicore/game/racerules.h"
#include "tests/skicore/game/network_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr int kFrameMs = 20;
// What the hostile client covers: twice the top speed, the most the host's
// travel budget lets through.
constexpr float kHostileMetresPerSecond = 111.0f;
constexpr int kFollowMs = 10000;
// Longer than any computer racer takes to the finish.
constexpr int kWholeRaceMs = 240000;

class HostileRacersTest : public NetworkGameTest {
 protected:
  // [host, bot, A, B] in a downhill countdown that the host has just begun.
  void hostCountdown() {
    hostWithTwoClients(false);
    testsupport::CapturedStreams quiet;
    game->flags = (game->flags & ~static_cast<uint32_t>(flagFreestyle)) | flagDownhill;
    game->startRace();
    dropQueues();
  }

  // One frame; what it wrote on the log stream.
  std::string framed(int ms) {
    testsupport::CapturedStreams streams;
    platform::advanceTestClock(ms);
    game->tick();
    return streams.log();
  }

  void raceFromTheCountdown() {
    hostCountdown();
    while (game->flags & flagCountdown) frame(kFrameMs);
    dropQueues();
  }

  // Positions of player number that went out on connection, oldest first;
  // the connection's queue is emptied.
  std::vector<Vector3> positionsSent(unsigned connection, int32_t number) {
    std::vector<Vector3> sent;
    for (const Bytes& block : drain(connection))
      if (block.at(0) == 'B' && headerOf(block) == number)
        sent.push_back(Vector3(floatAt(block, 5), floatAt(block, 9), floatAt(block, 13)));
    return sent;
  }

  std::vector<Vector3> positionsPassedOnToB() { return positionsSent(1, 2); }

  Vector3 acceptedOf(unsigned index) const {
    return static_cast<const RemotePlayer&>(*game->players[index]).getAcceptedPosition();
  }

  static float floatAt(const Bytes& block, std::size_t at) {
    const int32_t bits = int32At(block, at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
};

// A reports positions down the course at the budget's speed through the
// whole countdown. Its racer stands at its start place until the race
// starts, nothing of it reaches B, and from the start on its positions are
// measured from the start place.
TEST_F(HostileRacersTest, AClientsPositionsInTheCountdownLeaveItsRacerAtTheStart) {
  hostCountdown();
  const Vector3 start = game->players[2]->getPosition();
  const Vector3 downhill = Vector3(1.0f, -1.0f, 0.0f) * (1.0f / std::sqrt(2.0f));
  float travelled = 0.0f;
  float farthest = 0.0f;
  while (game->flags & flagCountdown) {
    travelled += kHostileMetresPerSecond * kFrameMs / 1000.0f;
    feed(position(2, start + downhill * travelled), 0);
    farthest = std::max(farthest, (game->players[2]->getPosition() - start).length());
    frame(kFrameMs);
  }
  EXPECT_GT(travelled, 500.0f);
  EXPECT_EQ(farthest, 0.0f);
  EXPECT_TRUE(positionsPassedOnToB().empty());
  EXPECT_NE(log.find("refused B for player 2"), std::string::npos) << log;

  EXPECT_EQ(acceptedOf(2), start);
  feed(position(2, start + downhill * 300.0f), 0);
  EXPECT_EQ(acceptedOf(2), start) << "300 m from the start place at the start";
  const Vector3 step = start + downhill * 5.0f;
  feed(position(2, step), 0);
  EXPECT_EQ(game->players[2]->getPosition(), step);
  EXPECT_EQ(positionsPassedOnToB(), std::vector<Vector3>{step});
}

// An honest client sends nothing while its racer stands, or, its countdown
// over a frame before the host's, a position a step from the start: neither
// moves its racer early, and neither is called refused.
TEST_F(HostileRacersTest, AnHonestClientAtTheStartIsNotRefusedInTheCountdown) {
  hostCountdown();
  const Vector3 start = game->players[2]->getPosition();
  while (game->countdown > 0.1f) frame(kFrameMs);
  feed(position(2, start), 0);
  feed(position(2, start + Vector3(0.3f, -0.2f, 0.0f)), 0);
  EXPECT_EQ(game->players[2]->getPosition(), start);
  while (game->flags & flagCountdown) frame(kFrameMs);
  EXPECT_EQ(acceptedOf(2), start);
  const Vector3 onItsWay = start + Vector3(1.0f, -0.5f, 0.0f);
  feed(position(2, onItsWay), 0);
  EXPECT_EQ(game->players[2]->getPosition(), onItsWay);
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

// A reports, every frame for 10 s, the newest position the host sent it of
// the bot Anna. The two collide once and are thrown apart; after that Anna
// races on, down no longer than one crash lasts, and each racer's crash line
// comes once. A goes on following her to the end: she finishes all the same.
TEST_F(HostileRacersTest, ARacerThatFollowsAnotherKnocksItDownOnlyOnce) {
  raceFromTheCountdown();
  const Player& anna = *game->players[1];
  Vector3 reported = anna.getPosition();
  int downMs = 0;
  int collisions = 0;
  auto followFor = [&](int followMs) {
    for (int ms = 0; ms < followMs && !anna.isStopped(); ms += kFrameMs) {
      const std::vector<Vector3> sent = positionsSent(0, 1);
      if (!sent.empty()) reported = sent.back();
      feed(position(2, reported), 0);
      log += framed(kFrameMs);
      if (anna.isDown()) downMs += kFrameMs;
      for (const Bytes& block : drain(1)) collisions += block.at(0) == 'C' && block.at(9) == 1;
    }
  };
  followFor(kFollowMs);
  EXPECT_EQ(collisions, 1);
  EXPECT_LE(downMs, 3000 + kFrameMs);
  EXPECT_FALSE(anna.isDown());
  EXPECT_GE(anna.getSpeed(), kSetOffSpeed);
  EXPECT_EQ(testsupport::countOf(log, "Anna: *CRASH!*"), 1u) << log;
  EXPECT_EQ(testsupport::countOf(log, "A: *CRASH!*"), 1u) << log;

  followFor(kWholeRaceMs);
  EXPECT_TRUE(anna.isStopped());
  EXPECT_LT(anna.getPosition().y, kFinishDepth);
  EXPECT_EQ(collisions, 1);
}

// A reports its racer against a rock or tree in every frame: the host
// crashes it each time, and prints its crash once a second, with the count
// of the rest.
TEST_F(HostileRacersTest, ARacerKeptAgainstAnObstacleHasItsCrashPrintedOnceASecond) {
  raceFromTheCountdown();
  WorldObject& obstacle = *game->obstacles[0];
  obstacle.setPosition(game->players[2]->getPosition() + Vector3(0.5f, 0.0f, 0.0f));
  for (int ms = 0; ms < kFollowMs; ms += kFrameMs) {
    feed(position(2, obstacle.getPosition()), 0);
    log += framed(kFrameMs);
  }
  EXPECT_TRUE(game->players[2]->isDown());
  EXPECT_GE(testsupport::countOf(log, "A: *CRASH!*"), 9u) << log;
  EXPECT_LE(testsupport::countOf(log, "A: *CRASH!*"), kFollowMs / PeerLog::kQuietMs + 1u) << log;
  EXPECT_NE(log.find("more \"*CRASH!* 2\" lines"), std::string::npos) << log;
}

}  // namespace
}  // namespace skicoretest
