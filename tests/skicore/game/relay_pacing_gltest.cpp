// The host passes on no more of a client's racer state than an honest
// machine sends: a flood from one client reaches the others at the rates of
// the periodic senders, each relay the newest of its kind so far, and the
// last of each kind arrives once the flood has stopped.
#include "skicore/racers/remoteplayer.h"
#include "tests/skicore/game/network_fixture.h"

#include <cmath>
#include <map>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr int kFrameMs = 10;
constexpr int kFloodMs = 1000;
constexpr int kCopiesPerFrame = 12;
constexpr int32_t kRaceMs = 50000;
constexpr int32_t kA = 2;

// The most of a kind in kFloodMs at its period, the first at once included.
const std::map<char, int> kMostInFlood = {{'A', 21}, {'V', 6}, {'B', 6}, {'L', 3}, {'M', 21}, {'N', 21}};

class RelayPacingTest : public NetworkGameTest {
 protected:
  // [host, bot, A, B] in a downhill race kRaceMs after the start: A is player
  // 2 on connection 0, B hears on connection 1.
  void SetUp() override {
    NetworkGameTest::SetUp();
    hostWithTwoClients(true);
    raceRunFor(kRaceMs);
    base = game->players[kA]->getPosition();
    static_cast<RemotePlayer&>(*game->players[kA]).acceptPosition(base, platform::clockMs());
  }

  // Message j of a kind from A, each unlike the one before, each as the
  // host passes it on.
  Bytes stateOfA(char letter, int j) const {
    switch (letter) {
      case 'A': return speed(kA, 1.0f + 0.25f * static_cast<float>(j % 40), static_cast<float>(j % 300));
      case 'V': {
        Vector3 heading(std::cos(0.01f * j), -0.2f, std::sin(0.01f * j));
        heading.normalize();
        return directions(kA, heading, Vector3(0.0f, -1.0f, 0.0f));
      }
      case 'B': return position(kA, base + Vector3(0.001f * static_cast<float>(j), 0.0f, 0.0f));
      case 'L': return stylePoints(kA, j);
      case 'N': return jump(kA, -0.05f * static_cast<float>(1 + j % 100));
      default: return finishTime(kA, finalTime);
    }
  }

  // Feeds every letter copies times a frame for ms; what B is sent of A is
  // checked against the newest of its kind fed so far, and counted.
  void flood(const std::string& kinds, int ms) {
    for (int t = 0; t < ms; t += kFrameMs) {
      for (int copy = 0; copy < kCopiesPerFrame; ++copy) {
        for (char letter : kinds) {
          newest[letter] = stateOfA(letter, ++counter);
          feed(newest[letter], 0);
          takeRelaysToB();
        }
      }
      frame(kFrameMs);
      takeRelaysToB();
    }
  }

  void silence(int ms) {
    for (int t = 0; t < ms; t += kFrameMs) {
      frame(kFrameMs);
      takeRelaysToB();
    }
  }

  // The host's own messages about A (its collisions, its readiness) aside.
  static bool isStateOfA(const Bytes& block) {
    return headerOf(block) == kA && kMostInFlood.count(static_cast<char>(block.at(0))) != 0;
  }

  void takeRelaysToB() {
    for (const Bytes& block : drain(1)) {
      if (!isStateOfA(block)) continue;
      const char letter = static_cast<char>(block.at(0));
      EXPECT_EQ(block, newest[letter]) << letter << " is the newest so far";
      ++relayed[letter];
      last[letter] = block;
    }
    for (const Bytes& block : drain(0)) EXPECT_FALSE(isStateOfA(block)) << "nothing goes back to A";
  }

  Vector3 base;
  double finalTime = 50.25;
  int counter = 0;
  std::map<char, Bytes> newest;
  std::map<char, Bytes> last;
  std::map<char, int> relayed;
};

TEST_F(RelayPacingTest, AFloodOfRacerStateGoesOnAtTheHonestRatesAndItsLastOfEachKindArrives) {
  flood("AVBLN", kFloodMs);
  silence(kFloodMs);
  EXPECT_GT(counter, 5 * 99 * kCopiesPerFrame);
  for (char letter : std::string("AVBLN")) {
    SCOPED_TRACE(letter);
    EXPECT_LE(relayed[letter], kMostInFlood.at(letter));
    EXPECT_GE(relayed[letter], kMostInFlood.at(letter) - 2) << "paced, not cut off";
    EXPECT_EQ(last[letter], newest[letter]) << "the last one fed arrives";
  }
  // The host itself took every message: A's score is the last A said, the
  // message before its last jump.
  EXPECT_EQ(game->stylePoints[kA]->getScore(), counter - 1);
  expectInvariants();
}

// A finished machine repeats its time every frame, here at a hundred frames
// a second and a dozen times in each.
TEST_F(RelayPacingTest, AFinishedRacersRepeatedTimeGoesOnNoMoreOftenThanItsSpeed) {
  {
    testsupport::CapturedStreams quiet;
    auto& racer = static_cast<RemotePlayer&>(*game->players[kA]);
    racer.acceptPosition(deepGround() + Vector3(0.0f, 5.0f, 0.0f), platform::clockMs());
  }
  feed(position(kA, deepGround()), 0);
  ASSERT_TRUE(game->finishes[kA].sightedAtMs());
  feed(finishTime(kA, finalTime), 0);
  ASSERT_EQ(game->results[kA], finalTime);
  drain(1);
  silence(100);
  relayed.clear();
  flood("M", kFloodMs);
  EXPECT_LE(relayed['M'], kMostInFlood.at('M'));
  EXPECT_GE(relayed['M'], kMostInFlood.at('M') - 2);
  EXPECT_EQ(last['M'], finishTime(kA, finalTime));
}

TEST_F(RelayPacingTest, WhatWaitsOfARaceIsNotPassedOnOnceTheRaceHasEnded) {
  flood("AL", kFrameMs);
  EXPECT_EQ(relayed['A'], 1) << "the rest wait";
  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  relayed.clear();
  silence(kFloodMs);
  EXPECT_EQ(relayed['A'], 0);
  EXPECT_EQ(relayed['L'], 0);
}

}  // namespace
}  // namespace skicoretest
