// The freestyle record: decided once from the racers' final scores, the same
// on every machine, and no score taken once a run and its link margin are over.
#include "skicore/game/configfile.h"
#include "tests/skicore/game/network_fixture.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace skicoretest {
namespace {

using namespace wiretest;

class FreestyleRecordTest : public NetworkGameTest {
 protected:
  void racingFreestyleFor(int32_t ms) {
    game->flags = (game->flags & ~static_cast<uint32_t>(flagDownhill)) | flagFreestyle;
    raceRunFor(ms);
  }
};

// Every racer ends its run with 0 points, tying the old record of 0: on the
// host [host, bot, A, B] and on client A alike the record goes to the racer
// with the lowest number in the host's numbering, the host's own; the
// result screens change nothing.
TEST_F(FreestyleRecordTest, ATieGoesToTheLowestHostNumberOnEveryMachine) {
  for (bool isHost : {true, false}) {
    SCOPED_TRACE(isHost ? "host" : "client A");
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    if (isHost) {
      hostWithTwoClients(true);
      game->players[0]->setName("Gastgeber");
    } else {
      becomeClient(2, 4);  // A, with the host at index 2 in its own list
      startClientRace();
      game->players[2]->setName("Gastgeber");
      game->players[1]->setName("Anna");
      game->players[3]->setName("B");
      testsupport::CapturedStreams quiet;
      for (auto& player : game->players) player->restart(0.0f);
    }
    racingFreestyleFor(90010);
    step(20);
    for (const auto& player : game->players) EXPECT_TRUE(player->isStopped()) << player->getName();
    EXPECT_EQ(game->freestyleRecord.holder, "Gastgeber");
    game->flags |= flagFinished;
    {
      testsupport::CapturedStreams quiet;
      game->drawOverlay();
    }
    EXPECT_EQ(game->freestyleRecord.holder, "Gastgeber");
    EXPECT_EQ(game->freestyleRecord.value, 0.0);
  }
}

// A's run is over at 90 s; its machine's last points may come within the
// link margin after, and raise the record, but none later, and none above
// what a run of 90 s and the margin can score.
TEST_F(FreestyleRecordTest, PointsComeNoLaterThanTheRunAndTheLinkMarginAndNoHigher) {
  const struct {
    const char* what;
    int32_t raceMs;
    int32_t score;
    bool isTaken;
  } cases[] = {
      {"the last points just after the run", 95000, 900000, true},
      {"more than a run of 100 s can score", 95000, 1100000, false},
      {"points long after the run", 120000, 900000, false},
      {"what the uncapped bound let through", 150000, 1177842, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostWithTwoClients(true);
    racingFreestyleFor(90010);
    step(20);
    racingFreestyleFor(c.raceMs);
    log.clear();
    feed(stylePoints(2, c.score), 0);
    frame(20);
    EXPECT_EQ(game->stylePoints[2]->getScore(), c.isTaken ? c.score : 0);
    EXPECT_EQ(game->freestyleRecord.holder, c.isTaken ? "A" : "Spieler");
    EXPECT_EQ(log.find("refused L") == std::string::npos, c.isTaken) << log;
  }
}

// Client A's run ends with a landing, and its player presses Enter at once:
// its "Bereit" may reach the host before or after its last score, and a
// little before the host's own clock ends the run, or long before it when the
// run ends at the finish depth. A has not left the race, and its last score
// is the one the host lists, passes on and makes the record of.
TEST_F(FreestyleRecordTest, AClientsEnterAfterItsRunLeavesItsLastScoreItsOwnInEitherOrder) {
  const struct {
    const char* what;
    int32_t raceMs;
    bool isAtTheFinish;
    bool isScoreFirst;
  } cases[] = {
      {"out of time, score, then Enter", 89500, false, true},
      {"out of time, Enter, then score", 89500, false, false},
      {"at the finish depth, Enter, then score", 60000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostWithTwoClients(true);
    if (c.isAtTheFinish) {
      platform::advanceTestClock(10000);  // silent long enough to have come so far
      feed(position(2, game->players[2]->getPosition() + Vector3(0.0f, -900.0f, 0.0f)), 0);
    }
    racingFreestyleFor(c.raceMs);
    log.clear();
    if (c.isScoreFirst) feed(stylePoints(2, 2603), 0);
    feed(ready(2, true), 0);
    if (!c.isScoreFirst) feed(stylePoints(2, 2603), 0);
    EXPECT_FALSE(game->isInChargeOf(2));
    EXPECT_EQ(log.find("took charge"), std::string::npos) << log;
    racingFreestyleFor(90500);
    step(20);
    frame(20);
    EXPECT_EQ(game->stylePoints[2]->getScore(), 2603);
    EXPECT_EQ(game->freestyleRecord.value, 2603.0);
    EXPECT_EQ(game->freestyleRecord.holder, "A");
    std::vector<Bytes> passedOn;
    for (const Bytes& block : drain(1))
      if (block.at(0) == 'L' && headerOf(block) == 2) passedOn.push_back(block);
    EXPECT_EQ(passedOn, std::vector<Bytes>{stylePoints(2, 2603)});
  }
}

// After the runs a hostile client's scores rise and fall again, 5000 then
// 4000, three times over (5100/4100, 5200/4200), in whatever frames they
// reach a machine: the host and a client that hears them from it each end
// at the record that their lists show, 4200, and keep it once the race is
// left; a last score below the record from before the race gives that back.
TEST_F(FreestyleRecordTest, AFallingScoreAfterTheRunsTakesTheRecordDownAlikeInAnyFrames) {
  using Frames = std::vector<std::vector<int>>;
  const struct {
    const char* what;
    Frames frames;
    HighscoreEntry beforeRace;
    HighscoreEntry expected;
  } cases[] = {
      {"each score in a frame of its own", {{5000}, {4000}, {5100}, {4100}, {5200}, {4200}}, {0.0, "Niemand"},
       {4200.0, "Kunst"}},
      {"all in one frame", {{5000, 4000, 5100, 4100, 5200, 4200}}, {0.0, "Niemand"}, {4200.0, "Kunst"}},
      {"each rise with its fall", {{5000, 4000}, {5100, 4100}, {5200, 4200}}, {0.0, "Niemand"}, {4200.0, "Kunst"}},
      {"each fall with the next rise", {{5000}, {4000, 5100}, {4100, 5200}, {4200}}, {0.0, "Niemand"},
       {4200.0, "Kunst"}},
      {"below the record from before the race", {{5000}, {4000}}, {4500.0, "Alt"}, {4500.0, "Alt"}},
  };
  for (const auto& c : cases) {
    for (bool isHost : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (isHost ? ", host" : ", client A"));
      std::filesystem::remove(home.path() + "/snowvale.cfg");
      // Kunst is player 3 on the host, B on its connection 1, and on client
      // A, whose list keeps the host at index 2.
      if (isHost) {
        hostWithTwoClients(true);
      } else {
        becomeClient(2, 4);
        startClientRace();
        testsupport::CapturedStreams quiet;
        for (auto& player : game->players) player->restart(0.0f);
      }
      game->players[3]->setName("Kunst");
      game->freestyleRecord = c.beforeRace;
      racingFreestyleFor(90010);
      step(20);
      racingFreestyleFor(95000);
      for (const std::vector<int>& scores : c.frames) {
        for (int score : scores) feed(stylePoints(3, score), isHost ? 1 : 0);
        frame(20);
      }
      EXPECT_EQ(game->stylePoints[3]->getScore(), c.frames.back().back()) << "the last score, listed";
      EXPECT_EQ(game->freestyleRecord.value, c.expected.value);
      EXPECT_EQ(game->freestyleRecord.holder, c.expected.holder);
      {
        testsupport::CapturedStreams quiet;
        game->resetToMenu();
      }
      std::ifstream file(home.path() + "/snowvale.cfg");
      const HighscoreEntry saved = configfile::read(file, ConfigData()).records[ConfigData::kFreestyle];
      EXPECT_EQ(saved.value, c.expected.value);
      EXPECT_EQ(saved.holder, c.expected.holder);
    }
  }
}

// Many rising scores in one frame: one record, one write of the file.
TEST_F(FreestyleRecordTest, ARecordIsDecidedAndSavedOnceAFrame) {
  hostWithTwoClients(true);
  racingFreestyleFor(91000);
  step(20);
  log.clear();
  for (int score = 20; score <= 20000; score += 20) feed(stylePoints(2, score), 0);
  EXPECT_EQ(log.find("saveConfig"), std::string::npos) << "no write while the frame's messages come";
  EXPECT_LE(testsupport::countOf(log, "\n"), 5u) << "a thousand scores make no line each";
  testsupport::CapturedStreams streams;
  game->settleRecords();
  const std::string settled = streams.log();
  EXPECT_EQ(game->freestyleRecord.value, 20000.0);
  EXPECT_EQ(game->freestyleRecord.holder, "A");
  EXPECT_EQ(testsupport::countOf(settled, "schreibe Daten"), 1u) << settled;
}

// What the host took by its own clock reaches a client a link later, and
// the client's clock may lag the host's by a link delay or run ahead of it:
// a client takes a score its host could take, and none beyond that.
TEST_F(FreestyleRecordTest, AClientTakesWhatItsHostCouldTakeByTheHostsClock) {
  const struct {
    const char* what;
    int32_t raceMs;
    int score;
    bool isTaken;
  } cases[] = {
      {"the host's last points, 110 s after the client's start", 110000, 900000, true},
      {"points the host took at 15 s, 5 s after the client's start", 5000, StylePoints::mostScoreAfter(25.0), true},
      {"points no host could take at 17 s", 5000, StylePoints::mostScoreAfter(27.0) + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    becomeClient(1, 2);
    startClientRace();
    racingFreestyleFor(c.raceMs);
    feed(stylePoints(0, c.score));
    EXPECT_EQ(game->stylePoints[1]->getScore(), c.isTaken ? c.score : 0);
    EXPECT_EQ(log.find("refused L") == std::string::npos, c.isTaken) << log;
  }
}

// A's run is over, and its machine sends 1000 rising scores over 5 s, five a
// frame: the file is written for the first records and about once a second
// after, and holds the last record once the race is left; the new record is
// told once a second.
TEST_F(FreestyleRecordTest, ARecordRisingInEveryFrameIsSavedAboutOnceASecond) {
  hostWithTwoClients(true);
  racingFreestyleFor(91000);
  step(20);
  std::string saves;
  int32_t score = 0;
  for (int n = 0; n < 200; ++n) {
    for (int i = 0; i < 5; ++i) feed(stylePoints(2, score += 20), 0);
    testsupport::CapturedStreams streams;
    platform::advanceTestClock(25);
    game->tick();
    saves += streams.log();
  }
  EXPECT_EQ(game->freestyleRecord.value, 20000.0);
  const std::size_t writes = testsupport::countOf(saves, "schreibe Daten");
  EXPECT_GE(writes, 2u) << saves;
  EXPECT_LE(writes, 8u) << saves;
  EXPECT_LE(testsupport::countOf(saves, "Neuere Highscore gefunden"), 6u) << saves;
  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  std::ifstream file(home.path() + "/snowvale.cfg");
  const ConfigData saved = configfile::read(file, ConfigData());
  EXPECT_EQ(saved.records[ConfigData::kFreestyle].value, 20000.0);
  EXPECT_EQ(saved.records[ConfigData::kFreestyle].holder, "A");
}

// A client holds its host's points to the same bound.
TEST_F(FreestyleRecordTest, AClientTakesNoPointsFromItsHostAfterTheRunAndItsMargin) {
  becomeClient(1, 2);
  startClientRace();
  racingFreestyleFor(120000);
  feed(stylePoints(0, 900000));
  EXPECT_EQ(game->stylePoints[1]->getScore(), 0);
  EXPECT_NE(log.find("refused L"), std::string::npos) << log;
}

}  // namespace
}  // namespace skicoretest
