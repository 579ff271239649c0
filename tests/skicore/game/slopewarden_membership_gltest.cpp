// Joining, leaving, kicks, renumbering, time-outs and errors, with the test
// standing in for the network manager.
#include "skicore/game/networkgame.h"
#include "tests/skicore/game/network_fixture.h"

namespace skicoretest {
namespace {

using namespace wiretest;

// Expected traffic is compared as whole messages in their order. A call to drain() takes what one
// connection has queued, so each test lists everything its peer was told and nothing may be left
// over.
class MembershipTest : public NetworkGameTest {
 protected:
  // The looks message for one of the game's racers, written from its state.
  Bytes looksOf(unsigned index) const {
    // Read from the game at the moment of the call, so an expectation built with this has to be
    // made after the racers have their final numbers.
    const Player& racer = *game->players[index];
    const Avatar& figure = racer.getAvatar();
    // The keys are single bits from 1 to 64 with 8 left out. Their order here is the order in
    // which the message carries the colours.
    const Color colors[6] = {figure.getColor(1),  figure.getColor(2),  figure.getColor(4),
                             figure.getColor(16), figure.getColor(32), figure.getColor(64)};
    return playerInfo(static_cast<int32_t>(index), racer.getName(), figure.getType(), colors);
  }

  // Sixteen seconds pass in one tick, enough for the peer to count as timed out. What is queued is
  // then dropped, and a second tick of no length follows. The connection itself is still there
  // afterwards, so the caller has to end it with lose().
  void timeOut() {
    testsupport::CapturedStreams quiet;
    game->connections.tick(16.0f, game->isNetworkServer());
    dropQueues();
    game->connections.tick(0.0f, game->isNetworkServer());
  }

  Menu* shownMenu() { return game->rootMenu.getActiveMenu(); }

  // The lobby alone shown, or no menu during a race.
  void showMenusFor(uint32_t flags) {
    // Closed first, so that a race case does not inherit the lobby left open by the setup.
    game->rootMenu.close();
    if (flags & flagMenu) game->lobby->open();
  }
};

// Racers 0 to 2 are the host, a bot and Bert, so the newcomer becomes number 3. Its connection has
// index 1, because the bot has a number but no connection.
TEST_F(MembershipTest, ANewClientIsToldEverythingInOrderAndTheOthersOfIt) {
  becomeHost();
  addBot("Anna");
  // Makes the bot's readiness differ from the others', so that a mixed-up pair in the expected
  // list below would show.
  game->players[1]->setReady(true);
  join("Bert");
  ASSERT_TRUE(accept());
  ASSERT_EQ(game->players.size(), 4u);
  EXPECT_EQ(game->players[3]->getPlayerType(), PlayerType::Remote);
  EXPECT_TRUE(game->players[3]->isStopped());
  EXPECT_EQ(game->connections.idAt(1), 3);

  // The newcomer first hears how many racers it lacks and which number is its own, then the
  // discipline and daytime, then looks and readiness for each of the racers 0, 1 and 2 in turn.
  // Its own looks are not among them.
  const std::vector<Bytes> expected = {
      addPlayers(3),   playerNum(3), gameType(flagFreestyle), timeOfDay(0), looksOf(0),
      ready(0, false), looksOf(1),   ready(1, true),          looksOf(2),   ready(2, false)};
  EXPECT_EQ(drain(1), expected);
  EXPECT_EQ(drain(0), std::vector<Bytes>{addPlayers(1)});
  expectInvariants();
}

// The host and seven clients fill the eight places, numbers 0 to 7. Later connections get the ids
// 9 and 10, which cannot be mistaken for a racer, and hear only error 4.
TEST_F(MembershipTest, AFullGameTurnsNewcomersAwayUnderIdsNoPlayerHas) {
  becomeHost();
  for (int i = 1; i < 8; ++i) join("client " + std::to_string(i));
  ASSERT_EQ(game->players.size(), 8u);
  for (int32_t id : {9, 10}) {
    ASSERT_TRUE(accept());
    const unsigned connection = game->connections.count() - 1;
    EXPECT_EQ(game->connections.idAt(connection), id);
    EXPECT_EQ(drain(connection), std::vector<Bytes>{error(4)});
  }
  EXPECT_EQ(game->players.size(), 8u);
  testsupport::CapturedStreams quiet;
  // The errors were drained above, so this tick of no length is enough to schedule both closes, in
  // the order of the connections.
  game->connections.tick(0.0f, true);
  ASSERT_TRUE(game->connections.hasScheduledClose());
  EXPECT_EQ(game->connections.popScheduledClose(), 7u);
  ASSERT_TRUE(game->connections.hasScheduledClose());
  EXPECT_EQ(game->connections.popScheduledClose(), 8u);
  // The higher index goes first: losing 7 would move connection 8 down to 7, and the second call
  // would miss it.
  lose(8);
  lose(7);
  EXPECT_EQ(game->players.size(), 8u);
  expectInvariants();
}

TEST_F(MembershipTest, ConnectionsAreRefusedOutsideTheLobbyAndWithoutADiscipline) {
  const struct {
    const char* name;
    uint32_t flags;
    bool hasServerConnection;
    bool isAccepted;
  } cases[] = {
      {"host in a race", kHostRace, false, false},
      {"host without a discipline", flagMenu | flagNetwork | flagServer | flagLobby, false, false},
      {"single play", flagMenu, false, false},
      {"client in its lobby", kClientLobby, false, true},
      {"client that has its host", kClientLobby, true, false},
  };
  for (const auto& c : cases) {
    startNetworkGame();
    // This connection bypasses accept(), so the fixture's count of the manager's connections is
    // raised by hand to keep the two in step.
    if (c.hasServerConnection) {
      game->connections.addConnection(2);
      ++managerConnections;
    }
    game->flags = c.flags;
    EXPECT_EQ(accept(), c.isAccepted) << c.name;
    // Holds for the accepted case too: a client that reaches its host gains a connection but no
    // racer yet.
    EXPECT_EQ(game->players.size(), 1u) << c.name;
    expectInvariants();
  }
}

// A stream of connects, each one closed again, to a full lobby and to a race:
// each line of theirs at most once a second, however many connections.
TEST_F(MembershipTest, TheLinesOfAStreamOfConnectionsAreHeldBackHostWide) {
  const struct {
    const char* line;
    bool isFull;
  } cases[] = {
      {"Server full! sent to client", true},
      {"client wants to connect, but server is closed", false},
  };
  for (const auto& c : cases) {
    becomeHost();
    if (c.isFull) {
      for (int i = 1; i < 8; ++i) join("client " + std::to_string(i));
    } else {
      game->flags = kHostRace;
    }
    testsupport::CapturedStreams streams;
    for (int i = 0; i < 50; ++i) {
      // A full lobby still takes the connection in order to send its error, so it has to be closed
      // again. In a race createPlayer() returns false and there is nothing to close.
      if (game->createPlayer()) game->onConnectionLost(game->connections.count() - 1);
    }
    // The clock stood still during the 50 attempts, so one line was printed and 49 were held back.
    // The 51st, after the quiet time, first brings out that count and then its own line.
    platform::advanceTestClock(PeerLog::kQuietMs);
    game->createPlayer();
    const std::string line = std::string(c.line) + "\n";
    EXPECT_EQ(streams.log(), line + "held back 49 more \"" + c.line + "\" lines\n" + line) << c.line;
  }
}

// Connects that each become a lobby player and close again.
TEST_F(MembershipTest, TheWelcomeAndFarewellOfAStreamOfNewcomersAreHeldBackHostWide) {
  becomeHost();
  testsupport::CapturedStreams streams;
  // The connection just made is the last one, hence count() - 1. A failed ASSERT leaves only this
  // lambda, not the test.
  const auto comeAndGo = [this] {
    ASSERT_TRUE(game->createPlayer());
    game->onConnectionLost(game->connections.count() - 1);
  };
  for (int i = 0; i < 50; ++i) comeAndGo();
  platform::advanceTestClock(PeerLog::kQuietMs);
  comeAndGo();
  // Two are printed out of 51, the first and the one after the quiet time. The name is empty
  // because these newcomers never send their looks.
  EXPECT_EQ(testsupport::countOf(streams.out(), "Loesche Spieler \"\"\n"), 2u);
  EXPECT_EQ(testsupport::countOf(streams.out(), "held back 49 more \"Loesche Spieler\" lines\n"), 1u);
  EXPECT_EQ(testsupport::countOf(streams.log(), "createPlayer() in Servermode, sending playerNum 1\n"), 2u);
  EXPECT_EQ(testsupport::countOf(streams.log(), "held back 49 more \"createPlayer() in Servermode\" lines\n"), 1u);
  EXPECT_EQ(game->players.size(), 1u);
}

// [host, bot, A, B] without the bot: A and B move down one and are told so.
TEST_F(MembershipTest, KickingAComputerRacerRenumbersTheClientsBehindIt) {
  becomeHost();
  addBot("Anna");
  join("A");
  join("B");
  {
    testsupport::CapturedStreams quiet;
    EXPECT_TRUE(game->kickPlayer(1));
  }
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "A", "B"}));
  EXPECT_EQ(game->connections.idAt(0), 1);
  EXPECT_EQ(game->connections.idAt(1), 2);
  // The racers move down one after the other. For each, its owner gets the new number and then
  // both clients hear that it is not ready: A goes from 2 to 1, then B from 3 to 2. The shorter
  // racer list and the host's looks follow.
  const std::vector<Bytes> toA = {playerNum(1), ready(1, false), ready(2, false), removePlayers(1), looksOf(0)};
  const std::vector<Bytes> toB = {ready(1, false), playerNum(2), ready(2, false), removePlayers(1), looksOf(0)};
  EXPECT_EQ(drain(0), toA);
  EXPECT_EQ(drain(1), toB);
  expectInvariants();
}

TEST_F(MembershipTest, KickingARemoteRacerSendsItAwayOnceTheFarewellHasGone) {
  becomeHost();
  join("A");
  // The host cannot kick itself, and 2 is one past the last racer.
  EXPECT_FALSE(game->kickPlayer(0));
  EXPECT_FALSE(game->kickPlayer(2));
  EXPECT_TRUE(game->kickPlayer(1));
  EXPECT_EQ(game->players.size(), 2u);  // it leaves with its connection
  // Draining stands for the farewell having gone out, and only then does the tick below schedule
  // the close. Until that is carried out the racer keeps its place.
  EXPECT_EQ(drain(0), std::vector<Bytes>{error(3)});
  testsupport::CapturedStreams quiet;
  game->connections.tick(0.0f, true);
  ASSERT_TRUE(game->connections.hasScheduledClose());
  lose(game->connections.popScheduledClose());
  EXPECT_EQ(game->players.size(), 1u);
  expectInvariants();
}

TEST_F(MembershipTest, AClientLostInTheLobbyLeavesAndTheOthersMoveUp) {
  becomeHost();
  join("A");
  join("B");
  // Connection 0 is A's. B then takes over both index 0 and player number 1, so its messages are
  // drained from 0.
  lose(0);
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "B"}));
  EXPECT_EQ(game->connections.idAt(0), 1);
  const std::vector<Bytes> toB = {playerNum(1), ready(1, false), removePlayers(1), looksOf(0)};
  EXPECT_EQ(drain(0), toB);
  expectInvariants();
}

// "(" + name is cut to 29 characters, so every stand-in's name has at most 30.
TEST_F(MembershipTest, AClientLostInARaceIsReplacedByAComputerRacerUnderItsName) {
  // With its opening bracket this name has exactly 29 characters and is kept whole, while the 40
  // letters of the next one lose everything after the 28th.
  const std::string name28(28, 'k');
  const std::string name40 = std::string(28, 'l') + "mnopqrstuvwx";
  becomeHost();
  join(name28);
  join(name40);
  join("C");
  game->flags = kHostRace;
  {
    testsupport::CapturedStreams quiet;
    game->players[1]->restart(0.0f);  // still racing; the other has finished
  }
  // Taken from the back, so that index 0 still means the first client in the next call. C ends up
  // as connection 0.
  lose(1);
  lose(0);
  EXPECT_EQ(playerNames(),
            (std::vector<std::string>{"Spieler", "(" + name28 + ")", "(" + std::string(28, 'l') + ")", "C"}));
  for (unsigned i : {1u, 2u}) {
    EXPECT_EQ(game->players[i]->getPlayerType(), PlayerType::Bot);
    EXPECT_TRUE(game->players[i]->isReady());
  }
  EXPECT_FALSE(game->players[1]->isStopped());
  EXPECT_TRUE(game->players[2]->isStopped());
  EXPECT_EQ(letters(0), "FPFP");  // C hears of both stand-ins
  expectInvariants();
}

TEST_F(MembershipTest, ALostHostTakesTheClientBackWithTheReasonShown) {
  const struct {
    const char* name;
    uint32_t flags;
    bool timesOut;
    const char* text;
  } cases[] = {
      {"closed in the lobby", kClientLobby, false, "Verbindung verloren!"},
      {"closed in a race", kClientRace, false, "Verbindung verloren!"},
      {"timed out in the lobby", kClientLobby, true, "Verbindung verloren (Time-Out)!"},
      {"timed out in a race", kClientRace, true, "Verbindung verloren (Time-Out)!"},
  };
  for (const auto& c : cases) {
    becomeClient(2, 3);
    // Fetched before the loss, as this is the menu that has to be showing afterwards.
    Menu* back = game->lobby->getParent();
    showMenusFor(c.flags);
    game->flags = c.flags;
    // The time-out comes before the loss of the connection, and its more exact text must not be
    // replaced by that of the plain loss.
    if (c.timesOut) timeOut();
    lose(0);
    EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu)) << c.name;
    EXPECT_EQ(shownMenu(), back) << c.name;
    EXPECT_EQ(back->getMessage(), c.text) << c.name;
    EXPECT_EQ(game->players.size(), 1u) << c.name;
    // The local racer answers to number 0 again, as in single play, and no longer to the number
    // its host gave it.
    EXPECT_EQ(game->connections.mapPlayerNum(0), 0) << c.name;
    expectInvariants();
  }
}

TEST_F(MembershipTest, AnErrorFromTheHostShowsItsTextAndTheLossThatFollowsKeepsIt) {
  const struct {
    int32_t code;
    uint32_t flags;
    const char* text;
  } cases[] = {
      {2, kClientLobby, "Fehler: Falsche Version! (V1.4)"},
      {3, kClientLobby, "Sie wurden ausgeschlossen!"},
      {4, kClientLobby, "Server ist voll!"},
      {5, kClientRace, "Verbindung verloren (Time-Out)!"},
      {7, kClientLobby, "unbekannter Fehler!"},
  };
  for (const auto& c : cases) {
    becomeClient(2, 3);
    Menu* back = game->lobby->getParent();
    showMenusFor(c.flags);
    game->flags = c.flags;
    feed(error(c.code));
    // The error alone already takes the machine out of network play. The loss that follows
    // therefore finds no network game to report on and leaves the text standing.
    EXPECT_FALSE(game->flags & (flagNetwork | flagLobby)) << c.code;
    EXPECT_EQ(back->getMessage(), c.text) << c.code;
    // Only the code without a text of its own, 7, is also reported on the error stream with its
    // number.
    EXPECT_EQ(err, c.code == 7 ? "\t*** Fehler! ***\nunbekannter Netzwerkfehler: 7\n\n" : "") << c.code;
    lose(0);  // the next update closes the connection
    EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu)) << c.code;
    EXPECT_EQ(shownMenu(), back) << c.code;
    EXPECT_EQ(back->getMessage(), c.text) << c.code;
    expectInvariants();
  }
}

TEST_F(MembershipTest, AMachineThatLeftByItsOwnChoiceStaysWhereItWent) {
  becomeClient(2, 3);
  // Leaves as a player would, back at the root with the network bits gone, while the connection is
  // still open. Its end is then no news and no message may appear.
  game->rootMenu.reset();
  game->rootMenu.open();
  game->flags = flagMenu;
  lose(0);
  EXPECT_EQ(shownMenu(), &game->rootMenu);
  EXPECT_EQ(game->rootMenu.getMessage(), "");
  EXPECT_EQ(game->players.size(), 1u);
}

TEST_F(MembershipTest, TheHostShowsNoNetworkErrors) {
  becomeHost();
  showMenusFor(kHostLobby);
  {
    testsupport::CapturedStreams quiet;
    // On a client this code shows the text for a kick and leaves the lobby; a host has to keep its
    // flags and its menu.
    game->showNetworkError(3);
  }
  EXPECT_EQ(game->flags, kHostLobby);
  EXPECT_EQ(shownMenu(), game->lobby.get());
}

TEST_F(MembershipTest, ComputerRacersCountAsReady) {
  becomeHost();
  addBot("Anna");
  join("A");
  const struct {
    bool hostReady;
    bool clientReady;
    bool allReady;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  // The bot is number 1 and is never set ready here, so the first case passes only if it is
  // counted as ready by itself.
  for (const auto& c : cases) {
    game->players[0]->setReady(c.hostReady);
    game->players[2]->setReady(c.clientReady);
    EXPECT_EQ(game->allPlayersReady(), c.allReady);
  }
}

TEST_F(MembershipTest, BackToSinglePlayOnlyTheLocalRacerStaysNotReady) {
  becomeHost();
  addBot("Anna");
  join("A");
  game->players[0]->setReady(true);
  // Points at a racer about to be removed; left at 2, it would lie outside the list of one.
  game->viewedPlayer = 2;
  {
    testsupport::CapturedStreams quiet;
    game->resetToSinglePlayer();
  }
  EXPECT_EQ(game->players.size(), 1u);
  EXPECT_FALSE(game->players[0]->isReady());
  // The clocks, results and style points are kept per racer, so they have to shrink together with
  // the list of players.
  EXPECT_EQ(game->startClocks, std::vector<int32_t>{0});
  EXPECT_EQ(game->results, std::vector<double>{0.0});
  EXPECT_EQ(game->stylePoints.size(), 1u);
  EXPECT_EQ(game->viewedPlayer, 0);
}

}  // namespace
}  // namespace skicoretest
