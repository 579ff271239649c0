// Leaving a network race, over loopback with fake peers: the host's Esc, a
// client's Esc, and what the machines that left still hear of the race.
#include "tests/skicore/game/loopback_fixture.h"

#include <filesystem>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr int kEscape = 27;

class LeavingRaceTest : public LoopbackTest {
 protected:
  void pressEscape() {
    testsupport::CapturedStreams quiet;
    game->handleKey(kEscape, 0, false);
  }

  // Hosting one client, number 1, that is ready in the lobby.
  FakePeer hostOneReadyClient() {
    hostOnAnyPort();
    FakePeer client = joinAsPeer();
    EXPECT_TRUE(client.expect('G', pumper(), kMaxPumps));
    client.lettersUntilQuiet(pumper(), 5);
    client.send(ready(1, true));
    for (int i = 0; i < kMaxPumps && !game->players[1]->isReady(); ++i) pump();
    EXPECT_TRUE(game->players[1]->isReady());
    return client;
  }

  // Past whatever else comes first: a finished host repeats its time every frame.
  bool hears(FakePeer& peer, char letter) {
    for (int i = 0; i < 5 * kMaxPumps; ++i) {
      const std::optional<Bytes> message = peer.next(pumper(), kMaxPumps);
      if (!message) return false;
      if (message->at(0) == static_cast<uint8_t>(letter)) return true;
    }
    return false;
  }
};

// The host's Esc during its race and on its result screen takes its client
// back to the lobby with it, as its Enter after the race does; the client
// then takes the next race's start.
TEST_F(LeavingRaceTest, TheHostsEscTakesItsClientsBackToTheLobby) {
  FakePeer client = hostOneReadyClient();
  for (bool isFinished : {false, true}) {
    SCOPED_TRACE(isFinished ? "on the result screen" : "during the race");
    runDownhillRace();
    if (HasFatalFailure()) return;
    if (isFinished) {
      putBelowFinish(*game->players[0]);
      for (int i = 0; i < kMaxPumps && !(game->flags & flagFinished); ++i) pump();
      ASSERT_TRUE(game->flags & flagFinished);
    }
    client.send(keepAlive(1));
    pressEscape();
    EXPECT_TRUE(game->flags & flagLobby);
    EXPECT_TRUE(hears(client, 'T'));
    client.send(ready(1, true));
    for (int i = 0; i < kMaxPumps && !game->players[1]->isReady(); ++i) pump();
  }
  expectInvariants();
}

// A client that leaves its host's race with Esc, in the countdown or after
// it, tells its host at once: it withdraws its readiness, and it is in its
// lobby.
TEST_F(LeavingRaceTest, AClientLeavingTheRaceWithEscTellsItsHostAtOnce) {
  for (bool isCountdown : {true, false}) {
    SCOPED_TRACE(isCountdown ? "in the countdown" : "after the countdown");
    FakePeer server = serveAClient();
    ASSERT_TRUE(server.isConnected());
    ASSERT_TRUE(welcomeToDownhillLobby(server));
    server.lettersUntilQuiet(pumper(), 5);
    startHostsRace(server);
    ASSERT_TRUE(game->flags & flagCountdown);
    if (!isCountdown) {
      frame(5000);
      ASSERT_FALSE(game->flags & flagCountdown);
    }
    pressEscape();
    EXPECT_TRUE(game->flags & flagLobby);
    EXPECT_EQ(server.expect('P', pumper(), kMaxPumps), ready(1, false));
    manager.reset();
  }
}

// A client that left the race with Esc still takes its host's finish times
// of that race in its lobby, its own racer's too, which the host times now:
// its file ends with the record every other machine saves. Once its host is
// back in the lobby the race is over here too, and its racers stand at the
// summit for the next.
TEST_F(LeavingRaceTest, AClientThatLeftTheRaceTakesItsTimesUntilItsHostIsBackInTheLobby) {
  FakePeer server = serveAClient();
  ASSERT_TRUE(server.isConnected());
  ASSERT_TRUE(welcomeToDownhillLobby(server));
  server.lettersUntilQuiet(pumper(), 5);
  startHostsRace(server);
  frame(5000);
  pressEscape();
  ASSERT_TRUE(game->flags & flagLobby);

  // The times come once the race has run that long, on this clock too, and
  // the host keeps the link alive meanwhile.
  for (int second = 0; second < 50; ++second) {
    server.send(keepAlive(0));
    pumpFrames(1, 1000);
  }
  server.send(position(0, Vector3(5.0f, -40.0f, 5.0f)));
  server.send(finishTime(1, 52.5));
  server.send(finishTime(0, 53.0));
  for (int i = 0; i < kMaxPumps && game->results[1] == 0.0; ++i) pump();
  EXPECT_EQ(game->results[0], 52.5);
  EXPECT_EQ(game->results[1], 53.0);
  EXPECT_EQ(game->players[1]->getPosition(), Vector3(5.0f, -40.0f, 5.0f));
  const std::string self = game->players[0]->getName();
  EXPECT_EQ(game->downhillRecord.holder, self);
  expectSavedRecord(52.5, self);

  server.send(backToLobby());
  server.send(finishTime(0, 20.0));
  server.send(keepAlive(0));
  pumpFrames(5, 16);
  EXPECT_EQ(game->results[1], 53.0);
  expectSavedRecord(52.5, self);
  ASSERT_GT(game->players.size(), 1u) << "the link was lost";
  EXPECT_EQ(game->players[1]->getPosition(), Vector3());
  expectInvariants();
}

// The race's clock runs on in the lobby of a client that left it, from the
// race's start (in the countdown, from its end): a time further ahead of it
// than the link margin is refused there, as it would be in the race.
TEST_F(LeavingRaceTest, AClientThatLeftTheRaceJudgesItsTimesByTheRacesClock) {
  const struct {
    bool isCountdown;
    int secondsIn;
    double time;
    bool isTaken;
  } cases[] = {{true, 9, 28.0, false}, {false, 9, 28.0, false}, {true, 19, 28.5, true}, {false, 19, 28.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.isCountdown ? "left in the countdown, " : "left after it, ") +
                 std::to_string(c.secondsIn) + " s into the race");
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    FakePeer server = serveAClient();
    ASSERT_TRUE(server.isConnected());
    ASSERT_TRUE(welcomeToDownhillLobby(server));
    server.lettersUntilQuiet(pumper(), 5);
    startHostsRace(server);
    if (!c.isCountdown) frame(5000);
    pressEscape();
    ASSERT_TRUE(game->flags & flagLobby);
    for (int second = 0; second < c.secondsIn + (c.isCountdown ? 5 : 0); ++second) {
      server.send(keepAlive(0));
      pumpFrames(1, 1000);
    }
    server.send(finishTime(0, c.time));
    pumpFrames(5, 16);
    EXPECT_EQ(game->results[1], c.isTaken ? c.time : 0.0);
    if (c.isTaken) {
      expectSavedRecord(c.time, "Gastgeber");
    } else {
      expectSavedRecord(180.0, "Niemand");
    }
    manager.reset();
  }
}

}  // namespace
}  // namespace skicoretest
