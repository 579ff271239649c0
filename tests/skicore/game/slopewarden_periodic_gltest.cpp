// The state messages every machine sends at fixed intervals, with synthetic
// frame times.
#include "tests/skicore/game/network_fixture.h"

namespace skicoretest {
namespace {

using namespace wiretest;

class PeriodicTest : public NetworkGameTest {
 protected:
  std::string frame(float dt, unsigned connection = 0) {
    game->sendPlayerStates(dt);
    return letters(connection);
  }

  void restart(unsigned index) {
    testsupport::CapturedStreams quiet;
    game->players[index]->restart(0.0f);
  }
};

TEST_F(PeriodicTest, WithoutConnectionsNothingIsSentAndNoTimerMoves) {
  startNetworkGame();
  game->flags = kHostRace;
  game->sendPlayerStates(5.0f);
  EXPECT_EQ(game->keepAliveTimer, 0.0f);
  EXPECT_EQ(game->speedTimer, 0.0f);
}

TEST_F(PeriodicTest, InTheLobbyOnlyAKeepAliveGoesOutEveryThreeSeconds) {
  becomeHost();
  join("A");
  EXPECT_EQ(frame(1.0f), "");
  EXPECT_EQ(frame(1.0f), "");
  EXPECT_EQ(drain(0), std::vector<Bytes>{});
  game->sendPlayerStates(1.0f);
  EXPECT_EQ(drain(0), std::vector<Bytes>{keepAlive(0)});
  EXPECT_EQ(game->keepAliveTimer, 0.0f);
  EXPECT_EQ(game->speedTimer, 0.0f);

  becomeClient(2, 3);
  game->sendPlayerStates(3.0f);
  EXPECT_EQ(drain(0), std::vector<Bytes>{keepAlive(2)});
}

// A due timer starts again from 0: at 10 frames a second the speed goes out
// every frame, the directions and the position every second frame.
TEST_F(PeriodicTest, AtTenFramesASecondSpeedGoesEveryFrameAndPositionEverySecond) {
  becomeHost();
  join("A");
  game->flags = kHostRace;
  restart(0);
  const char* expected[] = {"A", "AVB", "A", "AVB", "AL", "AVB"};
  for (const char* letters : expected) EXPECT_EQ(frame(0.1f), letters);
}

TEST_F(PeriodicTest, AStandingRacerSendsItsPointsAndFinishTimeButNoMotion) {
  becomeHost();
  join("A");
  game->flags = kHostRace | flagFinished;
  game->results[0] = 42.5;
  game->stylePoints[0]->addPoints(300);
  game->sendPlayerStates(0.5f);
  EXPECT_EQ(drain(0), (std::vector<Bytes>{stylePoints(0, 300), finishTime(0, 42.5)}));
  game->sendPlayerStates(0.01f);  // the finish time in every frame
  EXPECT_EQ(drain(0), std::vector<Bytes>{finishTime(0, 42.5)});
}

// [host, bot, client]: the host speaks for its racer and the bot, in that
// order; a bot that has not finished has no finish time to send.
TEST_F(PeriodicTest, TheHostSendsForEveryRacerButTheRemoteOnes) {
  becomeHost();
  addBot("Anna");
  join("A");
  game->flags = kHostRace | flagFinished;
  game->results[0] = 50.0;
  game->results[2] = 55.0;
  restart(0);
  restart(1);
  game->players[1]->setPosition(Vector3(3.0f, -4.0f, 5.0f));
  const std::vector<Bytes> sent = (game->sendPlayerStates(0.5f), drain(0));
  std::string order;
  for (const Bytes& block : sent)
    order += std::string(1, static_cast<char>(block[0])) + std::to_string(headerOf(block));
  EXPECT_EQ(order, "A0V0B0L0M0A1V1B1L1");
  EXPECT_EQ(sent[7], position(1, Vector3(3.0f, -4.0f, 5.0f)));
}

TEST_F(PeriodicTest, AClientSpeaksOnlyForItsOwnRacerUnderItsOwnNumber) {
  becomeClient(2, 3);
  game->flags = kClientRace | flagFinished;
  game->results[0] = 61.0;
  restart(0);
  restart(1);
  game->players[0]->setSpeed(12.5f);
  const std::vector<Bytes> sent = (game->sendPlayerStates(0.5f), drain(0));
  ASSERT_EQ(sent.size(), 5u);
  for (const Bytes& block : sent) EXPECT_EQ(headerOf(block), 2);
  EXPECT_EQ(sent[0], speed(2, 12.5f, game->players[0]->getYaw()));
  EXPECT_EQ(sent[4], finishTime(2, 61.0));
}

// The host takes a client's time once the client's positions have brought its
// racer to the finish: a frame that crosses from far above (after a machine
// hung) must still show the crossing, before the time.
TEST_F(PeriodicTest, ARacerSendsItsPositionAtTheCrossingAndThenItsTime) {
  becomeClient(2, 3);
  startClientRace();
  GameTest::frame(5000);
  ASSERT_FALSE(game->flags & flagCountdown);
  dropQueues();
  raceRunFor(40000);
  putBelowFinish(*game->players[0]);
  GameTest::frame(5000);
  ASSERT_TRUE(game->flags & flagFinished);
  const std::vector<Bytes> sent = drain(0);
  std::string order;
  for (const Bytes& block : sent) order += static_cast<char>(block[0]);
  EXPECT_EQ(order.substr(0, 1), "B");
  EXPECT_EQ(sent[0], position(2, game->players[0]->getPosition()));
  EXPECT_EQ(order.back(), 'M');
  EXPECT_EQ(order.find('B', 1), std::string::npos) << order;
}

}  // namespace
}  // namespace skicoretest
