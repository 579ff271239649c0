// A real game object and its network manager over loopback, with a fake
// peer at the other end: as a client joining the game, and as the server
// that the game joins. Ports are the kernel's; every loop is bounded.
#include "tests/skicore/game/loopback_fixture.h"

namespace skicoretest {
namespace {

using namespace wiretest;

// What the host's race looked like, for the client's to be compared with.
struct RaceLayout {
  int32_t seed = 0;
  float angle = 0.0f;
  std::vector<Vector3> obstacles;
  std::vector<Vector3> racers;  // in the host's numbering
};

std::vector<Vector3> obstaclePositions(const SlopeWarden& game) {
  std::vector<Vector3> positions;
  for (const auto& obstacle : game.obstacles) positions.push_back(obstacle->getPosition());
  return positions;
}

TEST_F(LoopbackTest, AClientJoinsTheHostAndBothBuildTheSameRace) {
  RaceLayout hostRace;
  {
    hostOnAnyPort();
    FakePeer client = joinAsPeer();
    const auto number = client.expect('G', pumper(), kMaxPumps);
    ASSERT_TRUE(number);
    EXPECT_EQ(headerOf(*number), 1);
    EXPECT_EQ(client.skipped, "I");
    EXPECT_EQ(client.lettersUntilQuiet(pumper(), 5), "KOFP");

    client.send(playerInfo(1, "Fremde", 0, kSomeColors));
    client.send(version(1, 4));
    client.send(ready(1, true));
    for (int i = 0; i < kMaxPumps && !game->players[1]->isReady(); ++i) pump();
    EXPECT_EQ(game->players[1]->getName(), "Fremde");
    EXPECT_EQ(game->players[1]->getAvatar().getType(), kBoarderFigure);
    EXPECT_TRUE(game->players[1]->isReady());
    expectInvariants();

    {
      testsupport::CapturedStreams quiet;
      game->startRace();
    }
    const auto start = client.expect('D', pumper(), kMaxPumps);
    ASSERT_TRUE(start);
    EXPECT_EQ(int32At(*start, 5), game->obstacleSeed);
    EXPECT_EQ(floatAt(*start, 9), game->startAngle);
    hostRace = {game->obstacleSeed,
                game->startAngle,
                obstaclePositions(*game),
                {game->players[0]->getPosition(), game->players[1]->getPosition()}};
    expectInvariants();
  }
  manager.reset();

  // The game as the client, number 1, of a stand-in server.
  FakePeer server = serveAClient();
  ASSERT_TRUE(server.isConnected());
  for (const Bytes& message : {addPlayers(1), playerNum(1), gameType(flagDownhill), timeOfDay(0),
                               playerInfo(0, "Gastgeber", 1, kSomeColors), ready(0, true)})
    server.send(message);
  const auto looks = server.expect('F', pumper(), kMaxPumps);
  ASSERT_TRUE(looks);
  EXPECT_EQ(headerOf(*looks), 1);
  EXPECT_EQ(server.next(pumper(), kMaxPumps), version(1, 4));
  EXPECT_EQ(server.next(pumper(), kMaxPumps), ready(1, false));  // after the discipline
  EXPECT_EQ(server.next(pumper(), kMaxPumps), ready(1, false));  // after the daytime
  EXPECT_EQ(game->connections.mapPlayerNum(0), 1);
  ASSERT_EQ(game->players.size(), 2u);
  EXPECT_EQ(game->players[1]->getName(), "Gastgeber");
  EXPECT_TRUE(game->flags & flagDownhill);

  server.send(raceStart(hostRace.seed, hostRace.angle));
  for (int i = 0; i < kMaxPumps && (game->flags & flagMenu); ++i) pump();
  ASSERT_FALSE(game->flags & flagMenu);
  ASSERT_EQ(hostRace.obstacles.size(), 100u);
  EXPECT_EQ(obstaclePositions(*game), hostRace.obstacles);
  // The client stands where the host put player 1, the host where it put itself.
  EXPECT_EQ(game->players[0]->getPosition(), hostRace.racers[1]);
  EXPECT_EQ(game->players[1]->getPosition(), hostRace.racers[0]);
  expectInvariants();
}

TEST_F(LoopbackTest, AKickedClientReadsWhyBeforeTheConnectionEnds) {
  hostOnAnyPort();
  FakePeer client = joinAsPeer();
  ASSERT_TRUE(client.expect('G', pumper(), kMaxPumps));
  client.lettersUntilQuiet(pumper(), 5);
  {
    testsupport::CapturedStreams quiet;
    EXPECT_TRUE(game->kickPlayer(1));
  }
  EXPECT_EQ(client.expect('Q', pumper(), kMaxPumps), error(3));
  EXPECT_TRUE(client.hasEnded(pumper(), kMaxPumps));
  for (int i = 0; i < kMaxPumps && game->players.size() > 1; ++i) pump();
  EXPECT_EQ(game->players.size(), 1u);
  expectInvariants();
}

TEST_F(LoopbackTest, AClientWithAnOldVersionIsToldSoAndLetGo) {
  hostOnAnyPort();
  FakePeer client = joinAsPeer();
  ASSERT_TRUE(client.expect('G', pumper(), kMaxPumps));
  client.send(version(1, 3));
  EXPECT_EQ(client.expect('Q', pumper(), kMaxPumps), error(2));
  EXPECT_TRUE(client.hasEnded(pumper(), kMaxPumps));
  for (int i = 0; i < kMaxPumps && game->players.size() > 1; ++i) pump();
  EXPECT_EQ(game->players.size(), 1u);
  expectInvariants();
}

// Two clients: what one says about itself reaches the other byte for byte,
// and not itself.
TEST_F(LoopbackTest, TheHostPassesAClientsStateToTheOthers) {
  FakePeer first;
  FakePeer second;
  hostTwoClients(first, second);
  if (HasFatalFailure()) return;
  runDownhillRace();
  if (HasFatalFailure()) return;

  const Vector3 moved = game->players[2]->getPosition() + Vector3(4.0f, -30.0f, 8.0f);
  const Bytes move = position(2, moved);
  second.send(move);
  // Past the positions the host sends of its own racers.
  bool isPassedOn = false;
  for (int i = 0; i < 50 && !isPassedOn; ++i) {
    const std::optional<Bytes> heard = first.expect('B', pumper(), kMaxPumps);
    if (!heard) break;
    isPassedOn = *heard == move;
  }
  EXPECT_TRUE(isPassedOn);
  EXPECT_EQ(static_cast<RemotePlayer&>(*game->players[2]).getAcceptedPosition(), moved);
  expectInvariants();
}

// A client whose machine froze reads and sends nothing, while the other's
// messages are relayed to it in every frame: the host gives it up within its
// time-out and a stand-in races on in its place.
TEST_F(LoopbackTest, AFrozenClientIsGivenUpWhileTheOthersKeepTalking) {
  FakePeer frozen;
  FakePeer other;
  hostTwoClients(frozen, other);
  if (HasFatalFailure()) return;
  runDownhillRace();
  if (HasFatalFailure()) return;

  std::string log;
  for (int i = 0; i < 400 && game->players[1]->getPlayerType() == PlayerType::Remote; ++i) {
    other.send(speed(2, 10.0f, 0.0f));
    other.send(keepAlive(2));
    testsupport::CapturedStreams streams;
    manager->update();
    platform::advanceTestClock(50);
    game->tick();
    log += streams.log();
    managerConnections = manager->connectionCount();
  }
  EXPECT_NE(log.find("Connection timed out! Socket: 0 // PlayerNum: 1"), std::string::npos);
  EXPECT_EQ(game->players[1]->getPlayerType(), PlayerType::Bot);
  EXPECT_TRUE(game->isInChargeOf(1));
  EXPECT_TRUE(frozen.hasEnded(pumper(), kMaxPumps));
  EXPECT_EQ(game->connections.count(), 1u);
  expectInvariants();
}

// Every machine times another's racer by its own clock, which started when
// the race start reached it; the owner's time replaces that timing in the
// list and is the only one that makes the record and the file.
TEST_F(LoopbackTest, TheHostTakesItsClientsOwnFinishTimeForTheRecord) {
  hostOnAnyPort();
  FakePeer client = joinAsPeer();
  ASSERT_TRUE(client.expect('G', pumper(), kMaxPumps));
  client.lettersUntilQuiet(pumper(), 5);
  client.send(playerInfo(1, "Fremde", 0, kSomeColors));
  client.send(ready(1, true));
  for (int i = 0; i < kMaxPumps && !game->players[1]->isReady(); ++i) pump();
  runDownhillRace();

  travelTo(client, 1, deepGround());
  for (int i = 0; i < kMaxPumps && game->results[1] == 0.0; ++i) pump();
  const double hostsTiming = game->results[1];
  ASSERT_GT(hostsTiming, 0.0);
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");

  const double clientsTime = hostsTiming - 0.25;
  client.send(finishTime(1, clientsTime));
  for (int i = 0; i < kMaxPumps && game->results[1] == hostsTiming; ++i) pump();
  EXPECT_EQ(game->results[1], clientsTime);
  EXPECT_EQ(game->downhillRecord.value, clientsTime);
  EXPECT_EQ(game->downhillRecord.holder, "Fremde");
  expectSavedRecord(clientsTime, "Fremde");
  expectInvariants();
}

TEST_F(LoopbackTest, AClientTakesItsHostsOwnFinishTimeForTheRecord) {
  FakePeer server = serveAClient();
  ASSERT_TRUE(server.isConnected());
  ASSERT_TRUE(welcomeToDownhillLobby(server));
  startHostsRace(server);
  runDownhillRace();

  server.send(position(0, deepGround()));
  for (int i = 0; i < kMaxPumps && game->results[1] == 0.0; ++i) pump();
  const double clientsTiming = game->results[1];
  ASSERT_GT(clientsTiming, 0.0);
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");

  const double hostsTime = clientsTiming + 0.25;
  server.send(finishTime(0, hostsTime));
  for (int i = 0; i < kMaxPumps && game->results[1] == clientsTiming; ++i) pump();
  EXPECT_EQ(game->results[1], hostsTime);
  EXPECT_EQ(game->downhillRecord.value, hostsTime);
  EXPECT_EQ(game->downhillRecord.holder, "Gastgeber");
  expectSavedRecord(hostsTime, "Gastgeber");
  expectInvariants();
}

// The host withdraws a client's readiness as each race starts and ends; the
// client takes that, and is ready again only through its own Enter. What else
// the host says of its readiness changes nothing.
TEST_F(LoopbackTest, AClientIsReadyOnlyThroughItsOwnEnterAfterItsHostWithdrewIt) {
  FakePeer server = serveAClient();
  ASSERT_TRUE(server.isConnected());
  ASSERT_TRUE(welcomeToDownhillLobby(server));
  server.lettersUntilQuiet(pumper(), 5);
  Player& self = *game->players[0];
  Player& host = *game->players[1];
  // The host's word on its own readiness has arrived once this one has.
  auto hearHostReady = [&](bool isReady) {
    server.send(ready(0, isReady));
    for (int i = 0; i < kMaxPumps && host.isReady() != isReady; ++i) pump();
    ASSERT_EQ(host.isReady(), isReady);
  };

  {
    testsupport::CapturedStreams quiet;
    game->menuCallback(game->lobby.get(), Lobby::kStartEntry);
  }
  EXPECT_EQ(server.expect('P', pumper(), kMaxPumps), ready(1, true));

  server.send(raceStart(7, 0.5f));
  server.send(ready(1, false));
  hearHostReady(true);
  ASSERT_FALSE(game->flags & flagMenu);
  EXPECT_FALSE(self.isReady()) << "withdrawn as the race starts";
  server.send(ready(1, true));
  hearHostReady(false);
  EXPECT_FALSE(self.isReady()) << "made ready by the host";

  game->flags |= flagFinished;
  {
    testsupport::CapturedStreams quiet;
    game->handleKey('\r', 0, false);
  }
  EXPECT_TRUE(self.isReady());
  EXPECT_EQ(server.expect('P', pumper(), kMaxPumps), ready(1, true));

  server.send(ready(1, false));
  platform::advanceTestClock(SceneChanges::kQuietMs);  // the race's own time
  server.send(backToLobby());
  hearHostReady(true);
  EXPECT_TRUE(game->flags & flagLobby);
  EXPECT_FALSE(self.isReady()) << "withdrawn as the race ends";
  server.send(notReady());
  for (int i = 0; i < kMaxPumps && game->lobby->getMessage().empty(); ++i) pump();
  EXPECT_EQ(game->lobby->getMessage(), "Bitte auf Bereit wechseln!");
  expectInvariants();
}

// A client leaves the race with Esc for its lobby and says it is ready there,
// before its racer has a time. The host times the racer that slides on, as it
// does a lost client's stand-in, and that time is the one every machine lists.
TEST_F(LoopbackTest, TheHostTimesTheRacerOfAClientWhoLeftTheRaceForEveryone) {
  FakePeer leaver;
  FakePeer other;
  hostTwoClients(leaver, other);
  if (HasFatalFailure()) return;
  {
    testsupport::CapturedStreams quiet;
    game->players[1]->setName("Fremde");
  }
  runDownhillRace();
  if (HasFatalFailure()) return;

  // The other client hears this, past what the host sends besides.
  auto othersHear = [&](const Bytes& expected) {
    for (int i = 0; i < 20; ++i) {
      const std::optional<Bytes> message = other.expect(static_cast<char>(expected.at(0)), pumper(), kMaxPumps);
      if (!message || *message == expected) return message.has_value();
    }
    return false;
  };
  leaver.send(ready(1, true));
  EXPECT_TRUE(othersHear(ready(1, true)));
  EXPECT_TRUE(game->isInChargeOf(1));
  putBelowFinish(*game->players[1]);
  for (int i = 0; i < kMaxPumps && game->results[1] == 0.0; ++i) pump();
  const double hostsTiming = game->results[1];
  ASSERT_GT(hostsTiming, 0.0);
  EXPECT_EQ(game->downhillRecord.holder, "Fremde");
  EXPECT_EQ(game->downhillRecord.value, hostsTiming);
  expectSavedRecord(hostsTiming, "Fremde");

  // Its racer is the host's now: a time its client sends counts for nothing.
  leaver.send(finishTime(1, hostsTiming - 1.0));
  putBelowFinish(*game->players[0]);
  for (int i = 0; i < kMaxPumps && !(game->flags & flagFinished); ++i) pump();
  EXPECT_TRUE(othersHear(finishTime(1, hostsTiming)));
  EXPECT_EQ(game->results[1], hostsTiming);
  expectInvariants();
}

// More style points than the host takes from one connection in a frame: they
// are applied over the next frames, in order. The other client hears them at
// an honest machine's pace, the first at once and the newest when its
// period is over.
TEST_F(LoopbackTest, AFloodingClientsMessagesAreAllAppliedInLaterFrames) {
  FakePeer first;
  FakePeer second;
  hostTwoClients(first, second);
  if (HasFatalFailure()) return;

  constexpr int32_t kCount = 2 * NetworkManager::kMessagesPerFrame + 88;
  // Pumps of 16 ms: more than an honest machine's 0.5 s between two scores.
  constexpr int kPumpsPerStylePoints = 40;
  Bytes flood;
  for (int32_t score = 1; score <= kCount; ++score) {
    const Bytes message = stylePoints(2, score);
    flood.insert(flood.end(), message.begin(), message.end());
  }
  ASSERT_TRUE(second.send(flood));
  testsupport::pause(20);
  pump();
  EXPECT_EQ(game->stylePoints[2]->getScore(), static_cast<int32_t>(NetworkManager::kMessagesPerFrame));
  for (int i = 0; i < kMaxPumps && game->stylePoints[2]->getScore() < kCount; ++i) pump();
  EXPECT_EQ(game->stylePoints[2]->getScore(), kCount);

  std::vector<Bytes> heard;
  while (const std::optional<Bytes> message = first.expect('L', pumper(), kPumpsPerStylePoints))
    heard.push_back(*message);
  EXPECT_EQ(heard, (std::vector<Bytes>{stylePoints(2, 1), stylePoints(2, kCount)}));
  expectInvariants();
}

TEST_F(LoopbackTest, AClientWhoseServerClosesIsBackInTheMenuWithTheLoss) {
  FakePeer server = serveAClient();
  ASSERT_TRUE(server.isConnected());
  Menu* back = game->lobby->getParent();
  server = FakePeer();  // closes the server's end
  for (int i = 0; i < kMaxPumps && (game->flags & flagNetwork); ++i) pump();
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
  EXPECT_EQ(game->rootMenu.getActiveMenu(), back);
  EXPECT_EQ(back->getMessage(), "Verbindung verloren!");
  expectInvariants();
}

TEST_F(LoopbackTest, AClientThatFindsNoServerIsToldSo) {
  startNetworkGame();
  game->flags = kClientLobby;
  showLobby();
  Menu* back = game->lobby->getParent();
  manager = std::make_unique<NetworkManager>(game.get(), testsupport::closedPort());
  for (int i = 0; i < kMaxPumps && (game->flags & flagNetwork); ++i) pump();
  EXPECT_EQ(game->rootMenu.getActiveMenu(), back);
  EXPECT_EQ(back->getMessage(), "Fehler: Server nicht gefunden!");
  expectInvariants();
}

}  // namespace
}  // namespace skicoretest
