// Whose finish time counts: a racer's time is the one of the machine in
// charge of it, on the host and on a client alike, and only those times make
// the downhill record and the file that saves it.
#include "skicore/game/configfile.h"
#include "tests/skicore/game/network_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr int32_t kRaceMs = 50000;

class ResultsTest : public NetworkGameTest {
 protected:
  // The host in a downhill race kRaceMs after the start, with client A as
  // player 2 on connection 0 and B as player 3 on connection 1.
  void hostRacing() {
    hostWithTwoClients(true);
    raceRunFor(kRaceMs);
  }

  // A client with own number 2 in a downhill race of [self, A, host], kRaceMs
  // after its own start: it keeps the host at the index of its own number.
  void clientRacing() {
    becomeClient(2, 3);
    game->players[1]->setName("A");
    game->players[2]->setName("Gastgeber");
    startClientRace();
    testsupport::CapturedStreams quiet;
    for (auto& player : game->players) player->restart(0.0f);
    raceRunFor(kRaceMs);
  }


  // The racer crosses the finish in this machine's next step, which times it.
  void crossHere(unsigned index) {
    game->players[index]->setPosition(deepGround());
    step(20);
    ASSERT_TRUE(game->players[index]->isStopped());
  }

  // The client on the connection reports its racer at the finish now: a
  // step from just above it, well within the racer's budget.
  void reportAtFinish(unsigned index, unsigned connection) {
    auto& racer = static_cast<RemotePlayer&>(*game->players[index]);
    racer.acceptPosition(deepGround() + Vector3(0.0f, 5.0f, 0.0f), platform::clockMs());
    feed(position(static_cast<int32_t>(index), deepGround()), connection);
    ASSERT_TRUE(game->finishes[index].sightedAtMs());
  }

  std::vector<Bytes> finishTimesSent(unsigned connection) {
    std::vector<Bytes> sent;
    for (Bytes& block : drain(connection))
      if (block.at(0) == 'M') sent.push_back(block);
    return sent;
  }

  std::string configText() const {
    std::ifstream file(home.path() + "/snowvale.cfg");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The downhill record as the file holds it: whole milliseconds.
  // Records reach the file as the frame ends.
  void endFrame() {
    testsupport::CapturedStreams quiet;
    game->settleRecords();
  }
  bool hasSavedFile() {
    endFrame();
    return std::filesystem::exists(home.path() + "/snowvale.cfg");
  }
  HighscoreEntry savedRecord() {
    endFrame();
    return configfile::parse(configText(), ConfigData()).records[ConfigData::kDownhill];
  }
};

// Client A reports its racer at the finish at 50 s, and the host sees it
// cross 0.02 s later; A's own clock says A finished 0.25 s before or after.
// Either way the list and the record end with A's time, and the host's own
// timing, faster than the record, never becomes one.
TEST_F(ResultsTest, TheHostTakesAClientsOwnTimeForTheListAndTheRecord) {
  for (double owners : {50.25, 49.75}) {
    SCOPED_TRACE(owners);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostRacing();
    game->downhillRecord = {50.1, "Alt"};
    reportAtFinish(2, 0);
    crossHere(2);
    EXPECT_NEAR(game->results[2], 50.02, 1e-9) << "shown at once";
    EXPECT_EQ(game->downhillRecord.holder, "Alt");
    EXPECT_FALSE(hasSavedFile());

    feed(finishTime(2, owners), 0);
    EXPECT_EQ(game->results[2], owners);
    const bool isRecord = owners < 50.1;
    EXPECT_EQ(game->downhillRecord.value, isRecord ? owners : 50.1);
    EXPECT_EQ(game->downhillRecord.holder, isRecord ? "A" : "Alt");
    if (isRecord) {
      EXPECT_EQ(savedRecord().value, owners);
      EXPECT_EQ(savedRecord().holder, "A");
    } else {
      EXPECT_FALSE(hasSavedFile());
    }
    EXPECT_EQ(finishTimesSent(1), std::vector<Bytes>{finishTime(2, owners)}) << "passed on to B";
  }
}

// A's time may arrive before A's positions reach the finish: it waits for
// them, and the host's own crossing then changes nothing.
TEST_F(ResultsTest, AnOwnersTimeThatCameFirstStaysWhenTheHostSeesTheCrossing) {
  hostRacing();
  feed(finishTime(2, 49.5), 0);
  EXPECT_EQ(game->results[2], 0.0);
  reportAtFinish(2, 0);
  crossHere(2);
  EXPECT_EQ(game->results[2], 49.5);
  EXPECT_EQ(game->downhillRecord.value, 49.5);
  EXPECT_EQ(game->downhillRecord.holder, "A");
}

// The client times the host's racer with its own clock, which started later;
// the host's M corrects the list and a record made from it.
TEST_F(ResultsTest, AClientTakesTheHostsTimeForTheListAndTheRecord) {
  clientRacing();
  crossHere(2);
  EXPECT_NEAR(game->results[2], 50.02, 1e-9);
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");

  feed(finishTime(0, 50.25));
  EXPECT_EQ(game->results[2], 50.25);
  EXPECT_EQ(game->downhillRecord.value, 50.25);
  EXPECT_EQ(game->downhillRecord.holder, "Gastgeber");
  EXPECT_EQ(savedRecord().value, 50.25);
  EXPECT_EQ(savedRecord().holder, "Gastgeber");

  // Its own racer's time is its own, and the better one.
  crossHere(0);
  EXPECT_NEAR(game->results[0], 50.04, 1e-9);
  EXPECT_EQ(game->downhillRecord.holder, "Spieler");
  EXPECT_EQ(savedRecord().holder, "Spieler");
}

// The result screen lists a racer's provisional time but takes no record
// from it.
TEST_F(ResultsTest, TheResultScreenTakesNoRecordFromATimeTakenHere) {
  clientRacing();
  crossHere(2);
  game->flags |= flagFinished;
  testsupport::CapturedStreams quiet;
  game->players[0]->stop(0.0f);
  game->drawOverlay();
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
  EXPECT_FALSE(game->configDirty);
}

// Equal times in either order of arrival: every machine names the same
// holder, the racer with the lower number in the host's numbering.
TEST_F(ResultsTest, EqualTimesGiveTheSameHolderInEitherOrder) {
  for (bool isHostFirst : {true, false}) {
    clientRacing();
    const Bytes host = finishTime(0, 48.0);
    const Bytes a = finishTime(1, 48.0);
    feed(isHostFirst ? host : a);
    feed(isHostFirst ? a : host);
    EXPECT_EQ(game->downhillRecord.holder, "Gastgeber") << isHostFirst;
  }
}

// A's positions reached the finish at 50 s and the host's race clock shows
// 50.02 s when each claim arrives: a time that does not fit those, or that
// no run can reach, is refused, and so is every repeat after the first.
TEST_F(ResultsTest, TheHostTakesOnlyTheFirstTimeThatFitsItsOwnTiming) {
  const struct {
    const char* what;
    double first;
    double second;
    double result;
    const char* refusal;  // null: taken
  } cases[] = {
      {"far too short", 1e-9, 49.0, 50.02, "below the floor"},
      {"below the floor", 18.0, 49.0, 50.02, "below the floor"},
      {"far too long", 1e5, 49.0, 50.02, "while the race clock shows"},
      {"more than the links' margin before its positions", 39.9, 49.0, 50.02, "its positions reached the finish"},
      {"more than the clocks' margin ahead of the race clock", 52.1, 49.0, 50.02, "while the race clock shows"},
      {"at the links' margin", 40.1, 49.0, 40.1, nullptr},
      {"ahead of the race clock within the margin", 51.9, 49.0, 51.9, nullptr},
      {"repeated with another time", 49.0, 1e-9, 49.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostRacing();
    reportAtFinish(2, 0);
    crossHere(2);
    drain(1);
    log.clear();
    feed(finishTime(2, c.first), 0);
    feed(finishTime(2, c.second), 0);
    EXPECT_NEAR(game->results[2], c.result, 1e-9);
    const bool isRefused = c.refusal != nullptr;
    EXPECT_EQ(log.find("refused") != std::string::npos, isRefused) << log;
    if (isRefused) {
      EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
    }
    EXPECT_EQ(game->downhillRecord.holder, isRefused ? "Niemand" : "A");
    EXPECT_EQ(hasSavedFile(), !isRefused);
    EXPECT_EQ(finishTimesSent(1), isRefused ? std::vector<Bytes>{} : std::vector<Bytes>{finishTime(2, c.first)});
  }
}

// A time that came first waits a few seconds for its racer's positions to
// reach the finish; when they never do the time is refused, and the host's
// own crossing later makes no record.
TEST_F(ResultsTest, ATimeWhoseCrossingTheHostNeverSeesIsRefused) {
  hostRacing();
  feed(finishTime(2, 49.0), 0);
  for (int i = 0; i < 26; ++i) step(200);
  EXPECT_EQ(game->finishes[2].state(), RacerFinish::State::refused);
  crossHere(2);
  EXPECT_NEAR(game->results[2], 55.22, 1e-9) << "the host's own timing stands";
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
  EXPECT_TRUE(finishTimesSent(1).empty());
}

// A computer racer timed below the floor, and a leaver's racer whose timing
// the host refused: the host sends neither time, since neither is final.
TEST_F(ResultsTest, TheHostSendsNoTimeItRefusedItself) {
  hostRacing();
  raceRunFor(10000);
  crossHere(1);
  EXPECT_FALSE(game->isResultFinal(1));
  crossHere(2);
  feed(ready(2, true), 0);
  EXPECT_TRUE(game->isInChargeOf(2));
  EXPECT_FALSE(game->isResultFinal(2));
  game->flags |= flagFinished;
  game->sendPlayerStates(0.02f);
  EXPECT_TRUE(finishTimesSent(1).empty());
}

// Each machine's race clock started a link delay after the host's at most:
// a client refuses a time for another racer further ahead of its own clock.
TEST_F(ResultsTest, AClientRefusesATimeItsOwnRaceClockShowsImpossible) {
  for (double owners : {59.9, 60.1}) {
    SCOPED_TRACE(owners);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    clientRacing();
    log.clear();
    feed(finishTime(0, owners));
    const bool isTaken = owners <= kRaceMs / 1000.0 + 10.0;
    EXPECT_EQ(game->isResultFinal(2), isTaken);
    EXPECT_EQ(game->downhillRecord.holder, isTaken ? "Gastgeber" : "Niemand");
    EXPECT_EQ(log.find("while the race clock shows") != std::string::npos, !isTaken) << log;
  }
}

TEST_F(ResultsTest, AFinishTimeOutsideARaceCountsForNothing) {
  becomeHost();
  const int32_t a = join("A");
  feed(finishTime(a, 0.5), 0);
  EXPECT_EQ(game->results[a], 0.0);
  EXPECT_NE(log.find("refused M for player 1: no race is running"), std::string::npos) << log;
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
}

// A client repeats its time every frame until the host's way back to the
// lobby reaches it: in the lobby those repeats count for nothing and leave
// no line, after every honest race.
TEST_F(ResultsTest, TheTimesClientsRepeatAfterTheRaceSayNothingInTheLobby) {
  hostRacing();
  crossHere(2);
  feed(finishTime(2, game->results[2]), 0);
  const double time = game->results[2];
  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  log.clear();
  feed(finishTime(2, time), 0);
  feed(finishTime(3, 49.5), 1);
  EXPECT_EQ(log.find("refused M"), std::string::npos) << log;
  EXPECT_EQ(game->results[2], 0.0);
  EXPECT_EQ(game->results[3], 0.0);
}

// A client lost after the host timed its racer: the host is in charge of the
// stand-in, its timing counts and goes out as the stand-in's time.
TEST_F(ResultsTest, TheHostsTimingOfALostClientCountsForItsStandIn) {
  hostRacing();
  crossHere(2);
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
  lose(0);
  EXPECT_EQ(game->downhillRecord.holder, "(A)");
  EXPECT_NEAR(game->downhillRecord.value, 50.02, 1e-9);
}

// A racer the host drives in a client's place, the stand-in of a lost client
// or the racer of one that left the race, has its time sent as soon as the
// host has it, before the host's own racer has finished: machines that leave
// the race later hear it too.
TEST_F(ResultsTest, TheTimeOfARacerDrivenInAClientsPlaceGoesOutAtOnce) {
  for (bool isLost : {true, false}) {
    SCOPED_TRACE(isLost ? "a lost client's stand-in" : "the racer of a client that left");
    hostRacing();
    if (isLost) {
      lose(0);
    } else {
      feed(ready(2, false), 0);
    }
    const unsigned toB = game->connections.indexOf(3);
    crossHere(2);
    ASSERT_FALSE(game->flags & flagFinished);
    finishTimesSent(toB);
    game->sendPlayerStates(0.02f);
    EXPECT_EQ(finishTimesSent(toB), std::vector<Bytes>{finishTime(2, game->results[2])});
  }
}

// Ready again during the race with no time of its own, client A has left it
// for its lobby: the host's timing of A's racer is final and goes out at once.
// Readiness still on its way from the lobby when the race started, and the
// Enter after A's own finish, leave A in charge of its racer.
TEST_F(ResultsTest, TheHostTakesChargeOfARacerWhoseClientLeftTheRace) {
  const struct {
    const char* what;
    bool isCountdown;
    bool hasOwnersTime;
    bool hasLeft;
  } cases[] = {
      {"left the race", false, false, true},
      {"ready during the countdown", true, false, false},
      {"ready after its own finish", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostRacing();
    if (c.hasOwnersTime) feed(finishTime(2, 49.5), 0);
    if (c.isCountdown) game->flags |= flagCountdown;
    feed(ready(2, true), 0);
    game->flags &= ~static_cast<uint32_t>(flagCountdown);
    EXPECT_EQ(game->isInChargeOf(2), c.hasLeft);
    finishTimesSent(1);
    if (c.hasOwnersTime) reportAtFinish(2, 0);
    crossHere(2);
    if (c.hasOwnersTime) {
      EXPECT_EQ(game->results[2], 49.5);
      continue;
    }
    EXPECT_EQ(game->downhillRecord.holder, c.hasLeft ? "A" : "Niemand");
    EXPECT_EQ(hasSavedFile(), c.hasLeft);
  }

  // Timed before it left: the time goes out with the news.
  hostRacing();
  crossHere(2);
  finishTimesSent(1);
  feed(ready(2, true), 0);
  EXPECT_EQ(game->downhillRecord.holder, "A");
  EXPECT_EQ(finishTimesSent(1), std::vector<Bytes>{finishTime(2, game->results[2])});
}

// A client that leaves the race with Esc withdraws its readiness at once,
// within the countdown too: the host takes charge of its racer and times it
// for everyone, and the host's Enter after the race no longer waits for it.
// A time the client's machine gave before it left stays the racer's time.
TEST_F(ResultsTest, AClientThatWithdrawsItsReadinessDuringTheRaceHasLeftIt) {
  const struct {
    const char* what;
    bool isCountdown;
    bool hasOwnersTime;
  } cases[] = {
      {"during the race", false, false},
      {"during the countdown", true, false},
      {"after its own finish", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostRacing();
    if (c.hasOwnersTime) {
      feed(finishTime(2, 49.5), 0);
      reportAtFinish(2, 0);
      crossHere(2);
      ASSERT_EQ(game->results[2], 49.5);
    }
    if (c.isCountdown) game->flags |= flagCountdown;
    feed(ready(2, false), 0);
    game->flags &= ~static_cast<uint32_t>(flagCountdown);
    EXPECT_NE(log.find("took charge of player 2, whose client left the race"), std::string::npos);
    EXPECT_TRUE(game->isInChargeOf(2));
    if (!c.hasOwnersTime) crossHere(2);
    EXPECT_EQ(game->downhillRecord.holder, "A");
    EXPECT_EQ(game->results[2], c.hasOwnersTime ? 49.5 : game->results[2]);

    crossHere(0);
    game->players[3]->setReady(true);
    EXPECT_FALSE(game->players[2]->isReady());
    EXPECT_TRUE(game->allPlayersReady());
    {
      testsupport::CapturedStreams quiet;
      game->handleKey('\r', 0, false);
    }
    EXPECT_TRUE(game->flags & flagLobby) << "the host's Enter went back to the lobby";
    EXPECT_FALSE(game->isInChargeOf(2));
  }
}

// Nothing a host says about a client's own racer changes it, and the
// client's file keeps its own settings.
TEST_F(ResultsTest, AClientIgnoresWhatItsHostSaysAboutItsOwnRacer) {
  clientRacing();
  {
    testsupport::CapturedStreams quiet;
    game->configDirty = true;
    game->saveConfig();
  }
  const std::string settings = configText();
  Player& self = *game->players[0];
  const Vector3 place = self.getPosition();
  const Bytes messages[] = {
      speed(2, 50.0f, 90.0f),
      position(2, Vector3(1.0f, -900.0f, 1.0f)),
      playerInfo(2, "??????????????????????????????", kBoarderFigure, kSomeColors),
      stylePoints(2, 99999),
      finishTime(2, 49.0),
      jump(2, -15.0f),
      ready(2, true),
      directions(2, Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)),
  };
  for (const Bytes& message : messages) {
    feed(message);
    EXPECT_NE(log.find(std::string("ignored ") + static_cast<char>(message[0]) + " for this machine's own player"),
              std::string::npos)
        << message[0];
  }
  EXPECT_EQ(self.getName(), "Spieler");
  EXPECT_EQ(self.getAvatar().getType(), kCarverFigure);
  EXPECT_EQ(self.getPosition(), place);
  EXPECT_NE(self.getSpeed(), 50.0f);
  EXPECT_FALSE(self.isReady());
  EXPECT_EQ(game->stylePoints[0]->getScore(), 0);
  EXPECT_EQ(game->results[0], 0.0);
  EXPECT_EQ(self.getBoost(), 0.0f);
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
  {
    testsupport::CapturedStreams quiet;
    game->configDirty = true;
    game->saveConfig();
  }
  EXPECT_EQ(configText(), settings);

  // The same messages about the host's racer still count.
  feed(playerInfo(0, "Neu", kBoarderFigure, kSomeColors));
  EXPECT_EQ(game->players[2]->getName(), "Neu");
}

}  // namespace
}  // namespace skicoretest
