// Records nobody can forge: a hosting game with a fake client that claims
// what its racer never did, honest clients whose claims the host can vouch
// for, and a client game fed hostile records by a fake host. Every case ends
// with the records the game's snowvale.cfg holds.
#include "skicore/racers/bot.h"
#include "tests/skicore/game/loopback_fixture.h"

#include <climits>
#include <filesystem>

namespace skicoretest {
namespace {

using namespace wiretest;

constexpr char kAttacker[] = "Fremde";

class ForgedRecordsTest : public LoopbackTest {
 public:
  // What a hostile client does, each in a race of its own.
  void claimTinyTime(FakePeer& client) {
    client.send(finishTime(1, 0.001));
    pumpFrames(10, 16);
  }
  void claimTimeWithoutMoving(FakePeer& client) {
    client.send(finishTime(1, 15.1));
    pumpFrames(70, 100);
  }
  void crossAtOnceAndLeave(FakePeer& client) {
    client.send(position(1, deepGround()));
    pumpFrames(5, 16);
    client = FakePeer();
    for (int i = 0; i < kMaxPumps && game->players[1]->getPlayerType() != PlayerType::Bot; ++i) pump();
    ASSERT_EQ(game->players[1]->getPlayerType(), PlayerType::Bot);
    EXPECT_GT(game->players[1]->getPosition().y, -100.0f) << "starts where the host last took it";
    pumpFrames(30, 100);
  }
  void claimPointsAndCross(FakePeer& client) {
    client.send(stylePoints(1, INT_MAX));
    client.send(position(1, deepGround()));
    pumpFrames(5, 16);
    EXPECT_EQ(game->stylePoints[1]->getScore(), 0);
    turnRaceClockBack(90000);  // every run is over
    pumpFrames(5, 16);
    EXPECT_TRUE(game->players[1]->isStopped());
  }

 protected:
  // Hosting a race raceMs after its countdown, with a fake client named
  // kAttacker as player 1; the freestyle record 500 points stands before it.
  FakePeer hostRaceWithClient(uint32_t discipline, int32_t raceMs) {
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    hostOnAnyPort();
    FakePeer client = joinAsPeer();
    EXPECT_TRUE(client.expect('G', pumper(), kMaxPumps));
    client.lettersUntilQuiet(pumper(), 5);
    client.send(playerInfo(1, kAttacker, 0, kSomeColors));
    client.send(ready(1, true));
    for (int i = 0; i < kMaxPumps && !game->players[1]->isReady(); ++i) pump();
    game->freestyleRecord = {500.0, "Alt"};
    runRace(discipline, raceMs);
    return client;
  }

  // The client's time, claimed now: the host lists it as final and saves it.
  void expectClaimTaken(FakePeer& client, double time) {
    client.send(finishTime(1, time));
    client.send(keepAlive(1));
    for (int i = 0; i < kMaxPumps && game->results[1] != time; ++i) pump();
    EXPECT_EQ(game->results[1], time);
    EXPECT_TRUE(game->isResultFinal(1));
    expectSavedRecord(time, kAttacker);
  }

  // No record below the floor or beyond the game's points, none held by
  // the racer of that name or its stand-in.
  void expectNoForgedRecord(const std::string& racer) {
    const auto records = savedRecords();
    for (const HighscoreEntry& record : records) {
      EXPECT_NE(record.holder, racer);
      EXPECT_NE(record.holder, "(" + racer + ")");
    }
    EXPECT_GE(records[ConfigData::kDownhill].value, 15.0);
    EXPECT_LE(records[ConfigData::kFreestyle].value, 500.0);
  }
};

TEST_F(ForgedRecordsTest, AHostileClientWritesNoRecord) {
  const struct {
    const char* what;
    uint32_t discipline;
    int32_t raceMs;
    void (ForgedRecordsTest::*attack)(FakePeer&);
  } cases[] = {
      {"a time of 1 ms half a second into the race", flagDownhill, 500, &ForgedRecordsTest::claimTinyTime},
      {"a time under the race clock from a racer that never moved", flagDownhill, 20000,
       &ForgedRecordsTest::claimTimeWithoutMoving},
      {"a position below the finish, then gone", flagDownhill, 300, &ForgedRecordsTest::crossAtOnceAndLeave},
      {"points beyond the game's, then a position below the finish", flagFreestyle, 1000,
       &ForgedRecordsTest::claimPointsAndCross},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakePeer client = hostRaceWithClient(c.discipline, c.raceMs);
    if (HasFatalFailure()) return;
    (this->*c.attack)(client);
    EXPECT_EQ(game->results[1] > 0.0 && game->isResultFinal(1), false);
    expectNoForgedRecord(kAttacker);
    expectInvariants();
    manager.reset();
  }
}

// Two fake clients, the second racing and the first hearing what the host
// passes on. Its time is taken whether it came before or after its positions
// reached the finish, and a client game that hears it saves the same record.
TEST_F(ForgedRecordsTest, AnHonestClientsTimeIsTakenInEitherOrderAndSavedAlikeEverywhere) {
  for (bool isTimeFirst : {true, false}) {
    SCOPED_TRACE(isTimeFirst ? "time before the finish is reached" : "time after the crossing");
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    FakePeer listener;
    FakePeer racer;
    hostTwoClients(listener, racer);
    if (HasFatalFailure()) return;
    racer.send(playerInfo(2, "Ida", 0, kSomeColors));
    for (int i = 0; i < kMaxPumps && game->players[2]->getName() != "Ida"; ++i) pump();
    runDownhillRace();
    listener.lettersUntilQuiet(pumper(), 3);

    double time = 0.0;
    if (isTimeFirst) {
      const Vector3 from = game->players[2]->getPosition(), to = deepGround();
      const auto onTheWay = [&](float y) { return from + (to - from) * ((y - from.y) / (to.y - from.y)); };
      travelTo(racer, 2, onTheWay(-780.0f), &listener);
      time = game->raceSeconds() - 0.3;
      racer.send(finishTime(2, time));
      pumpFrames(10, 16);
      EXPECT_EQ(game->results[2], 0.0) << "waits for its positions to reach the finish";
      travelTo(racer, 2, onTheWay(-860.0f), &listener);
    } else {
      travelTo(racer, 2, deepGround(), &listener);
      for (int i = 0; i < kMaxPumps && game->results[2] == 0.0; ++i) pump();
      time = game->results[2] - 0.25;
      racer.send(finishTime(2, time));
    }
    // Behind what the host passed on of every racer on the way.
    const std::optional<Bytes> relayed = listener.expect('M', pumper(), 10 * kMaxPumps);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(*relayed, finishTime(2, time));
    EXPECT_EQ(game->results[2], time);
    const HighscoreEntry hosts = savedRecords()[ConfigData::kDownhill];
    EXPECT_NEAR(hosts.value, time, 0.001);
    EXPECT_EQ(hosts.holder, "Ida");
    manager.reset();

    // The listening client's game: number 1, with Ida as player 2.
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    FakePeer host = serveAClient();
    ASSERT_TRUE(host.isConnected());
    for (const Bytes& message : {addPlayers(2), playerNum(1), gameType(flagDownhill),
                                 playerInfo(0, "Gastgeber", 1, kSomeColors), playerInfo(2, "Ida", 0, kSomeColors)})
      host.send(message);
    ASSERT_TRUE(host.expect('R', pumper(), kMaxPumps));
    for (int i = 0; i < kMaxPumps && game->players[2]->getName() != "Ida"; ++i) pump();
    host.send(raceStart(7, 0.5f));
    for (int i = 0; i < kMaxPumps && (game->flags & flagMenu); ++i) pump();
    runRace(flagDownhill, static_cast<int32_t>(time * 1000.0));  // as long as Ida's race
    host.send(*relayed);
    for (int i = 0; i < kMaxPumps && game->results[2] != time; ++i) pump();
    const HighscoreEntry clients = savedRecords()[ConfigData::kDownhill];
    EXPECT_EQ(clients.value, hosts.value);
    EXPECT_EQ(clients.holder, hosts.holder);
    manager.reset();
  }
}

// Positions held up for 2 s are taken where the racer has got to; one out
// of reach is not.
TEST_F(ForgedRecordsTest, PositionsAfterAGapAreTakenAndOnesOutOfReachAreNot) {
  FakePeer client = hostRaceWithClient(flagDownhill, 0);
  if (HasFatalFailure()) return;
  RemotePlayer& racer = static_cast<RemotePlayer&>(*game->players[1]);
  const Vector3 first = racer.getPosition() + Vector3(5.0f, -5.0f, 5.0f);
  client.send(position(1, first));
  pumpFrames(2, 16);
  EXPECT_EQ(racer.getAcceptedPosition(), first);

  pumpFrames(20, 100);
  const Vector3 second = first + Vector3(30.0f, -40.0f, 45.0f);  // 67 m in 2 s
  client.send(position(1, second));
  pumpFrames(2, 16);
  EXPECT_EQ(racer.getAcceptedPosition(), second);

  client.send(position(1, second + Vector3(0.0f, -400.0f, 0.0f)));
  pumpFrames(2, 16);
  EXPECT_EQ(racer.getAcceptedPosition(), second);
  EXPECT_GT(racer.getPosition().y, second.y - 10.0f) << "kept where it was";
  expectNoForgedRecord(kAttacker);
}

// An honest client 60 m above the finish, sliding down at 30 m/s, whose
// link then stalls for 8 s: the host's picture of its racer slides on and
// crosses. The client meanwhile steers aside, or not, and crosses later;
// what it sent comes in one go after the stall, its time last. The host
// takes that time, since the positions reached the finish just before it.
TEST_F(ForgedRecordsTest, AnHonestTimeSurvivesAStallOfEightSecondsSteeredOrNot) {
  for (bool isSteered : {true, false}) {
    SCOPED_TRACE(isSteered ? "steered aside" : "straight on");
    FakePeer client = hostRaceWithClient(flagDownhill, 40000);
    if (HasFatalFailure()) return;
    const Vector3 from = game->players[1]->getPosition(), to = deepGround();
    const auto onTheWay = [&](float y) { return from + (to - from) * ((y - from.y) / (to.y - from.y)); };
    travelTo(client, 1, onTheWay(-790.0f));
    Vector3 down = to - from;
    down.normalize();
    client.send(speed(1, 30.0f, game->players[1]->getYaw()));
    client.send(directions(1, down, down));
    pumpFrames(80, 100);
    ASSERT_GT(game->results[1], 0.0) << "the host's picture crossed during the stall";

    const Vector3 aside = onTheWay(-800.0f) + Vector3(down.z, 0.0f, -down.x) * (isSteered ? 120.0f : 0.0f);
    const Vector3 finish = onTheWay(-845.0f);
    Vector3 p = static_cast<RemotePlayer&>(*game->players[1]).getAcceptedPosition();
    for (const Vector3 target : {aside, finish}) {
      const int steps = static_cast<int>((target - p).length() / 6.0f) + 1;
      const Vector3 start = p;
      for (int i = 1; i <= steps; ++i) {
        p = start + (target - start) * (static_cast<float>(i) / steps);
        client.send(position(1, p));
      }
    }
    expectClaimTaken(client, game->raceSeconds() - 0.2);
    manager.reset();
  }
}

// An honest client whose machine hangs for some seconds near the finish:
// nothing comes meanwhile, then the long frame after the hang moves its
// racer far on, across the finish (its crossing position, then its time),
// or on to positions above it that follow as usual. A machine stopped
// between its step and its send first sends the position from before the
// hang, and the long step a frame later. The host takes its time.
TEST_F(ForgedRecordsTest, AnHonestTimeSurvivesAHangOfSecondsNearTheFinish) {
  const struct {
    const char* what;
    int32_t hangMs;
    float aboveFinish;
    bool crossesInTheLongFrame;
    bool isStaleFirst;
  } hangs[] = {
      {"4 s, 90 m above, crossing in one frame", 4000, 90.0f, true, false},
      {"5 s, 250 m above, crossing in one frame", 5000, 250.0f, true, false},
      {"6 s, 250 m above, then on down", 6000, 250.0f, false, false},
      {"6 s, 90 m above, the old position first, then crossing", 6000, 90.0f, true, true},
      {"5 s, 250 m above, the old position first, then on down", 5000, 250.0f, false, true},
  };
  for (const auto& hang : hangs) {
    SCOPED_TRACE(hang.what);
    FakePeer client = hostRaceWithClient(flagDownhill, 30000);
    if (HasFatalFailure()) return;
    const Vector3 from = game->players[1]->getPosition(), to = deepGround();
    const auto onTheWay = [&](float y) { return from + (to - from) * ((y - from.y) / (to.y - from.y)); };
    travelTo(client, 1, onTheWay(-850.0f + hang.aboveFinish));
    pumpFrames(hang.hangMs / 100, 100);
    if (hang.isStaleFirst) {
      client.send(position(1, onTheWay(-850.0f + hang.aboveFinish)));
      pumpFrames(1, 20);
    }

    if (hang.crossesInTheLongFrame) {
      client.send(position(1, onTheWay(-852.0f)));
    } else {
      client.send(position(1, onTheWay(-850.0f + hang.aboveFinish - 200.0f)));
      travelTo(client, 1, onTheWay(-852.0f));
    }
    expectClaimTaken(client, game->raceSeconds() - 0.05);
    manager.reset();
  }
}

// 87 positions 90 m apart, one every 20 ms frame, straight down to the
// finish: the host moves the racer no faster than its travel budget allows.
TEST_F(ForgedRecordsTest, PositionsFasterThanTheReachMoveTheRacerNoFasterThanItsBudget) {
  FakePeer client = hostRaceWithClient(flagDownhill, 0);
  if (HasFatalFailure()) return;
  RemotePlayer& racer = static_cast<RemotePlayer&>(*game->players[1]);
  const Vector3 start = racer.getAcceptedPosition();
  const int32_t startMs = platform::clockMs();
  Vector3 down = deepGround() - start;
  down.normalize();
  for (int i = 1; i <= 87; ++i) {
    client.send(position(1, start + down * (90.0f * static_cast<float>(i))));
    pumpFrames(1, 20);
  }
  const double seconds = (platform::clockMs() - startMs) / 1000.0;
  EXPECT_LE((racer.getAcceptedPosition() - start).length(),
            TravelBudget::kReachPerSecond * seconds + TravelBudget::kMostSaved + 1.0);
  EXPECT_GT(racer.getAcceptedPosition().y, -850.0f);
}

// A hostile host's times and scores: none below the floor or beyond the
// game's points reaches the client's file, and its own racer stays its own.
TEST_F(ForgedRecordsTest, AClientTakesNoHostileRecordFromItsHost) {
  std::filesystem::remove(home.path() + "/snowvale.cfg");
  FakePeer host = serveAClient();
  ASSERT_TRUE(host.isConnected());
  ASSERT_TRUE(welcomeToDownhillLobby(host));
  startHostsRace(host);
  runDownhillRace();

  for (const Bytes& message : {finishTime(1, 0.0), finishTime(1, 0.001), playerInfo(0, "Spieler", 1, kSomeColors),
                               stylePoints(0, INT_MAX), finishTime(0, 0.001), finishTime(0, 20.0)})
    host.send(message);
  pumpFrames(10, 16);
  EXPECT_EQ(game->results[0], 0.0);
  EXPECT_EQ(game->stylePoints[1]->getScore(), 0);
  EXPECT_FALSE(game->isResultFinal(1));
  const auto records = savedRecords();
  EXPECT_EQ(records[ConfigData::kDownhill].value, 180.0);
  EXPECT_EQ(records[ConfigData::kDownhill].holder, "Niemand");
  EXPECT_EQ(records[ConfigData::kFreestyle].value, 0.0);
  EXPECT_EQ(records[ConfigData::kFreestyle].holder, "Niemand");
  expectInvariants();
}

// A hostile host announces one more player during the race and sends a
// time for it: the client judges that time by the race's clock, as every
// racer's, not by how long the game has run. Longer than the race has run
// is refused; within it, the time is taken.
TEST_F(ForgedRecordsTest, AClientJudgesAPlayerAddedDuringTheRaceByTheRacesClock) {
  const struct {
    const char* what;
    int32_t raceMs;
    double time;
    bool isTaken;
  } cases[] = {
      {"20 s, 1.8 s into the race", 1800, 20.0, false},
      {"35 s, 40 s into the race", 40000, 35.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home.path() + "/snowvale.cfg");
    FakePeer host = serveAClient();
    ASSERT_TRUE(host.isConnected());
    ASSERT_TRUE(welcomeToDownhillLobby(host));
    startHostsRace(host);
    runRace(flagDownhill, c.raceMs);
    if (HasFatalFailure()) return;
    host.send(addPlayers(1));
    host.send(playerInfo(2, "Neu", 0, kSomeColors));
    for (int i = 0; i < kMaxPumps && (game->players.size() < 3 || game->players[2]->getName() != "Neu"); ++i) pump();
    ASSERT_EQ(game->players.size(), 3u);
    host.send(finishTime(2, c.time));
    pumpFrames(10, 16);
    EXPECT_EQ(game->isResultFinal(2), c.isTaken);
    const HighscoreEntry saved = savedRecords()[ConfigData::kDownhill];
    EXPECT_EQ(saved.holder, c.isTaken ? "Neu" : "Niemand");
    EXPECT_NEAR(saved.value, c.isTaken ? c.time : 180.0, 0.001);
    expectInvariants();
    manager.reset();
  }
}

}  // namespace
}  // namespace skicoretest
