// Messages fed straight to the game object in its three roles: the host, a
// client that does not know its number yet, and a client with number 2.
#include "skicore/world/rock.h"
#include "tests/skicore/game/network_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace skicoretest {
namespace {

using namespace wiretest;

class MessagesTest : public NetworkGameTest {
 protected:
  // Every racer moving, so that speeds and crashes take.
  void restartAll() {
    testsupport::CapturedStreams quiet;
    for (auto& player : game->players) player->restart(0.0f);
  }
};

// A message that names the client's own racer moves nobody: the client is in
// charge of it.
TEST_F(MessagesTest, AClientKeepsTheHostAtTheIndexOfItsOwnNumber) {
  constexpr unsigned kNobody = 4;
  const struct {
    int32_t ownNumber;
    int32_t header;
    unsigned movedIndex;
  } cases[] = {
      {2, 0, 2},        // the host's racer stands at the client's own number
      {2, 2, kNobody},  // the client's own number names its own racer
      {2, 3, 3},        {0, 0, kNobody}, {0, 1, 1},
  };
  for (const auto& c : cases) {
    becomeClient(c.ownNumber, 4);
    const Vector3 target(12.0f, -40.0f, 7.0f);
    feed(position(c.header, target));
    for (unsigned i = 0; i < 4; ++i)
      EXPECT_EQ(game->players[i]->getPosition() == target, i == c.movedIndex)
          << "own " << c.ownNumber << ", header " << c.header << ", index " << i;
    expectInvariants();
  }
}

// [host, bot, A, B, C]: B's speed goes to A and C, byte for byte, not back to
// B and not to the bot, which has no connection.
TEST_F(MessagesTest, TheHostTakesAClientsStateAndPassesItToTheOtherClients) {
  becomeHost();
  addBot("Anna");
  join("A");
  const int32_t b = join("B");
  join("C");
  restartAll();
  const Bytes message = speed(b, 12.5f, 90.0f);
  feed(message, 1);
  EXPECT_EQ(game->players[b]->getSpeed(), 12.5f);
  EXPECT_FLOAT_EQ(game->players[b]->getYaw(), 90.0f);
  EXPECT_EQ(drain(0), std::vector<Bytes>{message});
  EXPECT_EQ(drain(1), std::vector<Bytes>{});
  EXPECT_EQ(drain(2), std::vector<Bytes>{message});
  EXPECT_NE(log.find("prot: A\n"), std::string::npos);
  expectInvariants();
}

TEST_F(MessagesTest, AClientWithdrawsItsReadinessAfterALobbyChangeOnceItKnowsItsNumber) {
  const struct {
    const char* name;
    int32_t ownNumber;
    Bytes message;
    bool withdraws;
  } cases[] = {
      {"players added before the number", 0, addPlayers(1), false},
      {"players added", 2, addPlayers(1), true},
      {"players removed", 2, removePlayers(1), true},
      {"discipline", 2, gameType(flagDownhill), true},
      {"an unknown discipline", 2, gameType(8), true},
      {"daytime", 2, timeOfDay(flagNight), true},
      {"a position", 2, position(1, Vector3(1.0f, -2.0f, 3.0f)), false},
      // More removals than remote racers behind the host's: the rest stop at it.
      {"too many removed", 2, removePlayers(3), false},
  };
  for (const auto& c : cases) {
    becomeClient(c.ownNumber, 4);
    game->players[0]->setReady(true);
    feed(c.message);
    const std::vector<Bytes> sent = drain(0);
    if (c.withdraws) {
      EXPECT_EQ(sent, std::vector<Bytes>{ready(c.ownNumber, false)}) << c.name;
      EXPECT_FALSE(game->players[0]->isReady()) << c.name;
    } else {
      EXPECT_TRUE(sent.empty()) << c.name;
      EXPECT_TRUE(game->players[0]->isReady()) << c.name;
    }
    expectInvariants();
  }
}

TEST_F(MessagesTest, TheHostsDisciplineAndDaytimeSetTheClientsFlags) {
  becomeClient(2, 3);
  feed(gameType(flagDownhill));
  EXPECT_EQ(game->flags & (flagDownhill | flagFreestyle | flagSlalom), static_cast<uint32_t>(flagDownhill));
  feed(gameType(8));
  EXPECT_EQ(game->flags & (flagDownhill | flagFreestyle | flagSlalom), static_cast<uint32_t>(flagDownhill));
  feed(gameType(flagFreestyle));
  EXPECT_EQ(game->flags & (flagDownhill | flagFreestyle | flagSlalom), static_cast<uint32_t>(flagFreestyle));
  feed(timeOfDay(flagNight));
  EXPECT_TRUE(game->flags & flagNight);
  EXPECT_EQ(game->labelColor, Color(0.0f, 0.5f, 1.0f));
  feed(timeOfDay(7));
  EXPECT_FALSE(game->flags & flagNight);
}

TEST_F(MessagesTest, RemovalsTakeTheLastRemoteRacersAndStopAtTheLocalOne) {
  becomeClient(0, 3);
  game->viewedPlayer = 2;
  feed(removePlayers(3));
  EXPECT_EQ(game->players.size(), 1u);
  EXPECT_TRUE(drain(0).empty());
  expectInvariants();

  becomeClient(2, 4);
  feed(removePlayers(1));
  EXPECT_EQ(game->players.size(), 3u);
  expectInvariants();
}

// The host's racer is kept at the client's own number: once it is the last
// racer, no removal passes it, or the host's messages would name nobody.
TEST_F(MessagesTest, RemovalsStopAtTheHostsRacer) {
  becomeClient(2, 3);
  feed(removePlayers(1));
  feed(removePlayers(2));
  EXPECT_EQ(game->players.size(), 3u);
  feed(position(0, Vector3(1.0f, -2.0f, 3.0f)));
  EXPECT_EQ(game->players[2]->getPosition(), Vector3(1.0f, -2.0f, 3.0f));
  expectInvariants();
}

// Racers announced and removed in turn: a frame removes no more than it adds.
TEST_F(MessagesTest, AFrameRemovesNoMoreRacersThanAGameHoldsBesidesTheClientsOwn) {
  becomeClient(1, 8);
  feed(removePlayers(6));
  feed(addPlayers(6));
  feed(removePlayers(6));
  EXPECT_EQ(game->players.size(), 7u);
  EXPECT_NE(log.find("refused J: more players in one frame than a game holds\n"), std::string::npos);
  frame(16);
  feed(removePlayers(5));
  EXPECT_EQ(game->players.size(), 2u);
  expectInvariants();
}

TEST_F(MessagesTest, AClientTakesTheNumberItIsGivenAndAnswersWithItsLooksAndVersion) {
  becomeClient(0, 3);
  game->players[0]->setName("Ida");
  feed(playerNum(2));
  EXPECT_EQ(game->connections.mapPlayerNum(0), 2);
  EXPECT_TRUE(game->connections.contains(2));
  const std::vector<Bytes> sent = drain(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at(0), 'F');
  EXPECT_EQ(headerOf(sent[0]), 2);
  EXPECT_EQ(std::string(sent[0].begin() + 5, sent[0].begin() + 9), std::string("Ida\0", 4));
  EXPECT_EQ(sent[1], version(2, 4));
  EXPECT_EQ(out, "Playernum from Server received: 2\n");
  expectInvariants();
}

TEST_F(MessagesTest, TheHostTurnsAnOldVersionAwayOnceItHasToldIt) {
  for (int32_t clientVersion : {3, 4, 5}) {
    becomeHost();
    const int32_t a = join("A");
    feed(version(a, clientVersion), 0);
    if (clientVersion >= 4) {
      EXPECT_TRUE(drain(0).empty()) << clientVersion;
      continue;
    }
    EXPECT_EQ(drain(0), std::vector<Bytes>{error(2)});
    testsupport::CapturedStreams quiet;
    game->connections.tick(0.0f, true);
    ASSERT_TRUE(game->connections.hasScheduledClose());
    EXPECT_EQ(game->connections.popScheduledClose(), 0u);
  }
}

// Kind 1 crashes both racers, the second away from where the first now is;
// kind 4 only the racer named, away from the obstacle.
TEST_F(MessagesTest, ACollisionWithARacerCrashesBothAndOneWithAnObstacleOnlyTheRacer) {
  const Vector3 p1(10.0f, -20.0f, 0.0f);
  const Vector3 p2(12.0f, -20.0f, 0.0f);
  for (uint8_t kind : {1, 4}) {
    becomeClient(0, 3);
    game->flags = kClientRace;
    game->obstacles.push_back(std::make_unique<Rock>());
    game->obstacles.back()->setPosition(Vector3(10.0f, -20.0f, -3.0f));
    restartAll();
    for (unsigned i : {1u, 2u}) game->players[i]->setSpeed(5.0f);
    game->players[1]->setPosition(p1);
    game->players[2]->setPosition(p2);
    feed(collision(1, kind == 1 ? 2 : 0, kind));
    const Vector3 after1 = game->players[1]->getPosition();
    const Vector3 after2 = game->players[2]->getPosition();
    if (kind == 1) {
      EXPECT_EQ(after1, Vector3(5.0f, -20.0f, 0.0f));
      EXPECT_EQ(after2, Vector3(17.0f, -20.0f, 0.0f));
    } else {
      EXPECT_EQ(after1, Vector3(10.0f, -20.0f, 5.0f));
      EXPECT_EQ(after2, p2);
    }
    EXPECT_EQ(game->players[1]->getSpeed(), 0.0f) << int(kind);
  }
}

// Honest messages that the link hands over once their race has ended here
// change nothing and say nothing: a finished run's score repeated on its
// result screen, a position sent before the host's return to the lobby
// reached its client, an obstacle's collision reaching a client that left.
// What the host relays of its stand-in for a client that left the race
// belongs to that client's own number. A score that changes after the run
// still says why it is refused.
TEST_F(MessagesTest, WhatARaceThatEndedHereStillSendsSaysNothing) {
  {
    SCOPED_TRACE("a finished run's score, 101 s after the start");
    hostWithTwoClients(true);
    game->flags = (game->flags & ~static_cast<uint32_t>(flagDownhill)) | flagFreestyle;
    game->stylePoints[2]->addPoints(300);
    raceRunFor(101000);
    log.clear();
    feed(stylePoints(2, 300), 0);
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_TRUE(drain(1).empty()) << "nothing passed on";
    feed(stylePoints(2, 400), 0);
    EXPECT_NE(log.find("refused L for player 2: 400 points"), std::string::npos) << log;
    EXPECT_EQ(game->stylePoints[2]->getScore(), 300);
  }
  {
    SCOPED_TRACE("a position after the host's Esc");
    hostWithTwoClients(true);
    {
      testsupport::CapturedStreams quiet;
      game->leaveRace();
    }
    dropQueues();
    const Vector3 summit = game->players[2]->getPosition();
    log.clear();
    feed(position(2, summit + Vector3(0.0f, -245.0f, 30.0f)), 0);
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(game->players[2]->getPosition(), summit);
    EXPECT_TRUE(drain(1).empty()) << "nothing passed on";
  }
  {
    SCOPED_TRACE("an obstacle's collision after the client's Esc");
    becomeClient(1, 3);
    startClientRace();
    {
      testsupport::CapturedStreams quiet;
      game->leaveRace();
    }
    log.clear();
    feed(collision(2, 53, 4));
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  }
  {
    SCOPED_TRACE("the host's stand-in for this client, relayed after its Esc");
    becomeClient(1, 3);
    startClientRace();
    restartAll();
    {
      testsupport::CapturedStreams quiet;
      game->leaveRace();
    }
    const Vector3 place = game->players[0]->getPosition();
    log.clear();
    for (int frame = 0; frame < 60; ++frame) {
      feed(speed(1, 20.0f, 10.0f));
      feed(directions(1, Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)));
      feed(position(1, place + Vector3(0.0f, -2.0f * static_cast<float>(frame), 0.0f)));
      feed(stylePoints(1, 10 * frame));
      platform::advanceTestClock(50);
    }
    // Nor a line of those held back.
    EXPECT_EQ(log.find("ignored"), std::string::npos) << log;
    EXPECT_EQ(game->players[0]->getPosition(), place);
  }
}

TEST_F(MessagesTest, ANumberBeyondThePlayerListIsRefusedWithTheLastIndex) {
  becomeHost();
  addBot("Anna");
  const int32_t a = join("A");
  for (int32_t header : {3, -1}) {
    log.clear();
    platform::advanceTestClock(PeerLog::kQuietMs);  // a line of one kind at most once a second
    feed(position(header, Vector3(1.0f, 2.0f, 3.0f)), 0);
    EXPECT_EQ(log,
              "playerNum from Server is too high! max: 2 // received: " + std::to_string(header) + " // Prot_ID: B\n");
  }
  EXPECT_EQ(game->players[a]->getPosition(), Vector3());
}

// A leaves and B moves down to number 1, but says 2 until it has heard so.
TEST_F(MessagesTest, AKeepAliveCountsForItsConnectionWhateverNumberItNames) {
  becomeHost();
  join("A");
  join("B");
  game->onConnectionLost(0);
  dropQueues();
  game->connections.tick(14.0f, true);
  feed(keepAlive(2), 0);
  testsupport::CapturedStreams streams;
  game->connections.tick(2.0f, true);
  EXPECT_TRUE(drain(0).empty());
  game->connections.tick(14.0f, true);
  EXPECT_EQ(drain(0), std::vector<Bytes>{error(5)}) << "silence still times out";
}

// A peer that sends anything is there: only a peer silent for longer than
// the time-out is given up, by the host and by a client alike. A link that
// dropped every packet for seconds brings, once back, what it held, oldest
// first: the keep-alive that was due in the drop comes seconds later.
TEST_F(MessagesTest, AnyMessageKeepsItsPeerAndOnlyASilenceBeyondTheTimeOutLosesIt) {
  enum class Sent { keepAlive, speed, position, tooHighANumber };
  struct Steps {
    Sent sent;
    int count;
    float secondsAfterEach;
  };
  const struct {
    const char* what;
    std::vector<Steps> steps;
    bool timesOut;
  } cases[] = {
      {"a keep-alive every 3 s", {{Sent::keepAlive, 20, 3.0f}}, false},
      {"racer state five times a second, no keep-alive", {{Sent::position, 300, 0.2f}, {Sent::speed, 1, 0.0f}}, false},
      {"a message refused for its number, every 10 s", {{Sent::tooHighANumber, 6, 10.0f}}, false},
      {"positions up to a drop of 12.6 s, the keep-alive 3 s before it",
       {{Sent::keepAlive, 1, 0.2f}, {Sent::position, 14, 0.2f}, {Sent::position, 1, 12.6f}, {Sent::position, 60, 0.0f},
        {Sent::keepAlive, 1, 14.9f}},
       false},
      {"14.9 s of silence", {{Sent::speed, 1, 14.9f}, {Sent::keepAlive, 1, 0.0f}}, false},
      {"15.1 s of silence after a position", {{Sent::position, 1, 15.1f}}, true},
      {"15.1 s of silence after racer state five times a second", {{Sent::position, 50, 0.2f}, {Sent::speed, 1, 15.1f}},
       true},
  };
  for (const bool isHost : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (isHost ? " to the host" : " to a client"));
      if (isHost) {
        becomeHost();
        join("A");
      } else {
        becomeClient(2, 3);
      }
      const int32_t sender = isHost ? 1 : 0;
      bool isTimedOut = false;
      for (const Steps& step : c.steps) {
        for (int i = 0; i < step.count; ++i) {
          switch (step.sent) {
            case Sent::keepAlive: feed(keepAlive(sender)); break;
            case Sent::speed: feed(speed(sender, 10.0f, 0.0f)); break;
            case Sent::position: feed(position(sender, Vector3(0.0f, -1.0f, 0.0f))); break;
            case Sent::tooHighANumber: feed(position(9, Vector3())); break;
          }
          testsupport::CapturedStreams quiet;
          game->connections.tick(step.secondsAfterEach, isHost);
          for (const Bytes& sent : drain(0)) isTimedOut = isTimedOut || sent == error(5);
        }
      }
      EXPECT_EQ(isTimedOut, c.timesOut);
      if (!isHost) {
        EXPECT_EQ(game->connections.isLost(), c.timesOut);
      }
    }
  }
}

// 50 messages would have printed 50 lines. Another connection's line of the
// kind waits for the same second: a stream of new connections would otherwise
// print every kind afresh.
TEST_F(MessagesTest, AFloodPrintsItsLineOnceASecondOnWhicheverConnectionAndThenHowManyWereHeldBack) {
  becomeHost();
  join("A");
  join("B");
  const std::string line = "playerNum from Server is too high! max: 2 // received: 9 // Prot_ID: B\n";
  for (int i = 0; i < 50; ++i) feed(position(9, Vector3()), 0);
  feed(position(9, Vector3()), 1);
  EXPECT_EQ(log, line);
  log.clear();
  platform::advanceTestClock(PeerLog::kQuietMs);
  feed(position(9, Vector3()), 1);
  EXPECT_EQ(log, "held back 50 more \"playerNum from Server is too high! B\" lines\n" + line);
}

TEST_F(MessagesTest, TheRaceStartsWithTheHostsSeedAndAngle) {
  becomeClient(2, 3);
  feed(raceStart(4711, 1.25f));
  EXPECT_EQ(game->obstacleSeed, 4711);
  EXPECT_EQ(game->startAngle, 1.25f);
  EXPECT_FALSE(game->flags & flagMenu);
  EXPECT_EQ(game->obstacles.size(), 100u);
  platform::advanceTestClock(SceneChanges::kQuietMs);
  feed(backToLobby());
  EXPECT_TRUE(game->flags & flagMenu);
  EXPECT_TRUE(game->flags & flagLobby);
  EXPECT_TRUE(game->obstacles.empty());
  expectInvariants();
}

// A hostile host's starts and ends in turn would keep its client building
// and freeing courses. The newest of those refused waits for the second: an
// honest host that ends its race at once is followed.
TEST_F(MessagesTest, AClientTakesOneChangeOfSceneASecondAndOnceItIsOverTheNewestOfTheRest) {
  becomeClient(2, 3);
  feed(raceStart(1, 0.5f));
  for (int32_t seed = 2; seed < 50; ++seed) {
    feed(backToLobby());
    feed(raceStart(seed, 0.5f));
  }
  feed(backToLobby());
  EXPECT_FALSE(game->flags & flagMenu);
  EXPECT_EQ(game->obstacleSeed, 1);
  for (const char* letter : {"T", "D"})
    EXPECT_EQ(testsupport::countOf(log, "refused " + std::string(letter) +
                                             ": within a second of the last race start or return to the lobby\n"),
              1u)
        << letter;
  frame(16);
  EXPECT_FALSE(game->flags & flagMenu) << "the second is not over";
  platform::advanceTestClock(SceneChanges::kQuietMs);
  frame(16);
  EXPECT_TRUE(game->flags & flagLobby) << "the newest, taken once the second is over";
  EXPECT_TRUE(game->obstacles.empty());

  feed(raceStart(99, 0.5f));
  frame(16);
  EXPECT_TRUE(game->flags & flagLobby);
  platform::advanceTestClock(SceneChanges::kQuietMs);
  frame(16);
  EXPECT_FALSE(game->flags & flagMenu);
  EXPECT_EQ(game->obstacleSeed, 99);
  expectInvariants();
}

TEST_F(MessagesTest, TheHostsRequestToGetReadyShowsOnlyToAClientNotReady) {
  for (bool isReady : {false, true}) {
    becomeClient(2, 3);
    game->players[0]->setReady(isReady);
    game->lobby->open();
    feed(notReady());
    EXPECT_EQ(game->lobby->getMessage(), isReady ? "" : "Bitte auf Bereit wechseln!");
  }
}

TEST_F(MessagesTest, LooksNameTheRacerAndChangeItsFigureAndColours) {
  becomeClient(2, 3);
  const Color(&colors)[6] = kSomeColors;
  ASSERT_EQ(game->players[1]->getAvatar().getType(), kCarverFigure);
  feed(playerInfo(1, "Mara Lawine", kBoarderFigure, colors));
  const Player& racer = *game->players[1];
  EXPECT_EQ(racer.getName(), "Mara Lawine");
  EXPECT_EQ(racer.getAvatar().getType(), kBoarderFigure);
  const int masks[6] = {1, 2, 4, 16, 32, 64};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(racer.getAvatar().getColor(masks[i]), colors[i]) << masks[i];
}

TEST_F(MessagesTest, StateMessagesSetTheirRacer) {
  becomeHost();
  const int32_t a = join("A");
  restartAll();
  // In a race 61.5 s old: a finish time waits until the host sees the racer cross.
  game->flags = kHostRace;
  raceRunFor(61500);
  feed(directions(a, Vector3(0.0f, 0.0f, -2.0f), Vector3(3.0f, 0.0f, 0.0f)), 0);
  feed(stylePoints(a, 1234), 0);
  feed(finishTime(a, 61.5), 0);
  feed(jump(a, -6.0f), 0);
  feed(ready(a, true), 0);
  const Player& racer = *game->players[a];
  EXPECT_EQ(racer.getHeading(), Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(racer.getAirHeading(), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(game->stylePoints[a]->getScore(), 1234);
  EXPECT_EQ(game->results[a], 0.0);
  EXPECT_EQ(racer.getBoost(), -6.0f / Player::kFullCharge);
  EXPECT_TRUE(racer.isReady());
  expectInvariants();
}

}  // namespace
}  // namespace skicoretest
