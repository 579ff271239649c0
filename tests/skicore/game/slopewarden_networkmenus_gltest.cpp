// The entries of "Netzwerkspiel", "Teilnehmen" and the lobby. They only set
// flags, so no socket is opened here.
#include "platform/adapters.h"
#include "skicore/racers/remoteplayer.h"
#include "skicore/ui/lobby.h"
#include "skicore/game/addresslisting.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/skicore/game/menu_game_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using skicoretest::labelsOf;

// Paths from the main menu.
const std::initializer_list<unsigned> kHost = {1, 0};
const std::initializer_list<unsigned> kJoin = {1, 1, 1};

class NetworkMenuTest : public skicoretest::MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    startGame();
  }

  Lobby& lobby() { return *game->lobby; }

  // Chooses a lobby entry or row the way Enter does: through the root.
  void chooseInLobby(unsigned index) {
    testsupport::CapturedStreams quiet;
    while (lobbySelection() != index) game->rootMenu.moveSelection(1);
    game->rootMenu.confirm();
  }
  unsigned lobbySelection() {
    const int row = lobby().getSelectedPlayer();
    if (row >= 0) return Lobby::kFixedEntryCount + static_cast<unsigned>(row);
    for (unsigned k = 0; k < Lobby::kFixedEntryCount; ++k)
      if (lobby().getSelectedEntry() == lobby().getEntry(k)) return k;
    return ~0u;
  }

  // A player who joined but has not said ready.
  void addWaitingPlayer(const std::string& name) {
    testsupport::CapturedStreams quiet;
    game->players.push_back(std::make_unique<RemotePlayer>());
    game->players.back()->setName(name);
    game->startClocks.push_back(0);
    game->results.push_back(0.0);
    game->finishes.emplace_back();
    game->stylePoints.push_back(std::make_unique<StylePoints>());
  }

  // Everything queued for the connection at index 0, oldest first.
  std::vector<MessageBlock> sent() {
    std::vector<MessageBlock> blocks;
    while (game->connections.hasPackets(0)) blocks.push_back(game->connections.popPacket(0));
    return blocks;
  }

  // The lobby is shown and none of the menus above it.
  void expectOnlyTheLobbyShown() {
    EXPECT_EQ(shown(), &lobby());
    for (Menu* above = lobby().getParent(); above; above = above->getParent())
      EXPECT_NE(above->getActiveMenu(), above) << above->getTitle();
  }
};

TEST_F(NetworkMenuTest, HostingJoiningAndCancellingLeaveTheirFlags) {
  struct Case {
    const char* name;
    std::initializer_list<unsigned> path;
    uint32_t before;
    uint32_t after;
    const char* shownTitle;
  };
  const uint32_t other = flagMenu | flagPreview;  // bits none of these choices touch
  const Case cases[] = {
      {"host", kHost, other | flagDownhill | flagSlalom,
       other | flagFreestyle | flagReady | flagNetwork | flagLobby | flagServer, "Lobby"},
      {"join keeps the discipline", kJoin, other | flagFreestyle | flagDownhill | flagSlalom | flagReady | flagServer,
       other | flagFreestyle | flagLobby | flagNetwork, "Lobby"},
      {"join without one", kJoin, other, other | flagLobby | flagNetwork, "Lobby"},
      {"cancel the network game",
       {1, 2},
       other | flagNetwork | flagLobby | flagServer | flagFreestyle,
       other | flagFreestyle,
       "OpenGL Snowvale 2005"},
      {"cancel joining", {1, 1, 2}, other | flagNetwork | flagLobby | flagServer, other | flagServer, "Netzwerkspiel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->flags = c.before;
    Menu* now = chooseFromTop(c.path);
    EXPECT_EQ(game->flags & ~static_cast<uint32_t>(flagNight), c.after) << std::hex << game->flags;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getTitle(), c.shownTitle);
  }
}

TEST_F(NetworkMenuTest, TheLobbyIsSetUpForTheSideThatEntersIt) {
  chooseFromTop(kHost);
  expectOnlyTheLobbyShown();
  EXPECT_FALSE(lobby().isClient());
  EXPECT_EQ(lobby().getEntry(Lobby::kStartEntry)->getLabel(), "Start ");
  EXPECT_EQ(lobby().getParent()->getTitle(), "Netzwerkspiel");
  EXPECT_TRUE(game->players[0]->isReady());

  chooseInLobby(Lobby::kLeaveEntry);
  chooseFromTop(kJoin);
  expectOnlyTheLobbyShown();
  EXPECT_TRUE(lobby().isClient());
  EXPECT_EQ(lobby().getEntry(Lobby::kStartEntry)->getLabel(), "Bereit");
  EXPECT_EQ(lobby().getParent()->getTitle(), "Teilnehmen");
  EXPECT_FALSE(game->players[0]->isReady());
  EXPECT_EQ(lobby().getSelectedPlayer(), -1);
}

// This machine's real adapters: whatever it has, the texts are the listing's.
TEST_F(NetworkMenuTest, HostingWritesTheAdapterListing) {
  const addresslisting::Listing expected = addresslisting::collectAddresses(platform::listAdapters());
  chooseFromTop({1});
  testsupport::CapturedStreams streams;
  shown()->select(0);
  EXPECT_NE(streams.out().find(expected.report), std::string::npos) << streams.out();
  EXPECT_EQ(streams.log(), expected.log);
  EXPECT_EQ(streams.err(), expected.errors);
}

// Joining after hosting opens the lobby below "Teilnehmen" while it still
// hangs below "Netzwerkspiel": the order of the steps leaves one menu shown.
TEST_F(NetworkMenuTest, LeavingGoesBackToWhereTheLobbyWasEnteredWithOnlyTheOwnPlayer) {
  struct Case {
    std::initializer_list<unsigned> path;
    const char* backTo;
  };
  for (const Case& c : {Case{kHost, "Netzwerkspiel"}, Case{kJoin, "Teilnehmen"}, Case{kHost, "Netzwerkspiel"}}) {
    SCOPED_TRACE(c.backTo);
    chooseFromTop(c.path);
    skicoretest::GameTest::addBot("Anna");
    addWaitingPlayer("Tobias");
    game->flags |= flagNetworkRace | flagDownhill | flagNight;
    chooseInLobby(Lobby::kLeaveEntry);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getTitle(), c.backTo);
    EXPECT_EQ(playerNames(), std::vector<std::string>{"Spieler"});
    expectOneEntryPerPlayer();
    EXPECT_FALSE(game->players[0]->isReady());
    // Daytime goes back to the clock's (noon); every bit of the network game goes.
    EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
  }
}

TEST_F(NetworkMenuTest, TheHostsEntriesChangeTheGameAndAClientsDoNothing) {
  struct Case {
    unsigned entry;
    uint32_t hostFlags;  // after choosing it once as host, from freestyle by day
    size_t hostPlayers;
  };
  const Case cases[] = {
      {Lobby::kAddBotEntry, flagFreestyle, 2},
      {Lobby::kDisciplineEntry, flagDownhill, 1},
      {Lobby::kDaytimeEntry, flagFreestyle | flagNight, 1},
  };
  const uint32_t side = flagMenu | flagNetwork | flagLobby;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    chooseFromTop(kHost);
    chooseInLobby(c.entry);
    EXPECT_EQ(game->flags, side | flagServer | flagReady | c.hostFlags) << std::hex << game->flags;
    EXPECT_EQ(game->players.size(), c.hostPlayers);
    expectOneEntryPerPlayer();
    chooseInLobby(Lobby::kLeaveEntry);

    chooseFromTop(kJoin);
    const uint32_t before = game->flags;
    chooseInLobby(c.entry);
    EXPECT_EQ(game->flags, before);
    EXPECT_EQ(game->players.size(), 1u);
    chooseInLobby(Lobby::kLeaveEntry);
  }
}

TEST_F(NetworkMenuTest, TheDisciplineSwitchesBetweenFreestyleAndDownhillAndTheLabelFollowsNextFrame) {
  chooseFromTop(kHost);
  const char* labels[] = {"Spieltyp: Downhill ", "Spieltyp: Freestyle", "Spieltyp: Downhill "};
  const uint32_t disciplines[] = {flagDownhill, flagFreestyle, flagDownhill};
  for (int turn = 0; turn < 3; ++turn) {
    chooseInLobby(Lobby::kDisciplineEntry);
    EXPECT_EQ(game->flags & (flagFreestyle | flagDownhill | flagSlalom), disciplines[turn]);
    frame(20);
    EXPECT_EQ(lobby().getEntry(Lobby::kDisciplineEntry)->getLabel(), labels[turn]);
  }
  chooseInLobby(Lobby::kDaytimeEntry);
  frame(20);
  EXPECT_EQ(lobby().getEntry(Lobby::kDaytimeEntry)->getLabel(), "Uhrzeit: Nacht");
}

// The letter, the player number and the value, little-endian, as on the wire.
MessageBlock message(char letter, int32_t value) {
  MessageBlock bytes = {static_cast<uint8_t>(letter), 0, 0, 0, 0};
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  return bytes;
}

// A client is connected; every message of these choices goes to every client.
TEST_F(NetworkMenuTest, TheHostsChoicesTellTheClients) {
  chooseFromTop(kHost);
  addWaitingPlayer("Tobias");
  game->connections.addConnection(1);
  struct Case {
    unsigned entry;
    MessageBlock expected;
  };
  const Case cases[] = {
      {Lobby::kDisciplineEntry, message('K', flagDownhill)},
      {Lobby::kDisciplineEntry, message('K', flagFreestyle)},
      {Lobby::kDisciplineEntry, message('K', flagDownhill)},
      {Lobby::kDaytimeEntry, message('O', flagNight)},
      {Lobby::kDaytimeEntry, message('O', 0)},
      {Lobby::kStartEntry, {'U', 0, 0, 0, 0}},  // Tobias is not ready
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    chooseInLobby(c.entry);
    EXPECT_EQ(sent(), std::vector<MessageBlock>{c.expected});
  }
  EXPECT_TRUE(game->flags & flagMenu);
}

// The ready message names the client's player by the number the host gave it.
TEST_F(NetworkMenuTest, AClientsOnlyMessageIsItsReadiness) {
  chooseFromTop(kJoin);
  game->connections.addConnection(0);
  game->connections.setOwnNum(2);
  for (unsigned entry : {Lobby::kAddBotEntry, Lobby::kDisciplineEntry, Lobby::kDaytimeEntry}) {
    chooseInLobby(entry);
    EXPECT_TRUE(sent().empty()) << entry;
  }
  chooseInLobby(Lobby::kStartEntry);
  EXPECT_EQ(sent(), (std::vector<MessageBlock>{{'P', 2, 0, 0, 0, 1, 0, 0, 0}}));
}

TEST_F(NetworkMenuTest, StartRacesOnlyWhenEveryoneIsReadyAndAClientSaysItIs) {
  chooseFromTop(kHost);
  skicoretest::GameTest::addBot("Anna");
  addWaitingPlayer("Tobias");
  chooseInLobby(Lobby::kStartEntry);
  EXPECT_TRUE(game->flags & flagMenu) << "Tobias is not ready: no race";
  game->players[2]->setReady(true);
  chooseInLobby(Lobby::kStartEntry);
  EXPECT_FALSE(game->flags & flagMenu) << "everyone ready: the race starts";
  EXPECT_TRUE(game->flags & flagNetworkRace);
}

// Each client answers a change of the lobby by withdrawing its readiness;
// the host takes that at once, so a Start right after a change waits for the
// client's next "Bereit" and never meets the answer on its way in the race.
TEST_F(NetworkMenuTest, AChangeOfTheLobbyWithdrawsTheClientsReadinessOnTheHostAtOnce) {
  for (unsigned entry : {Lobby::kAddBotEntry, Lobby::kDisciplineEntry, Lobby::kDaytimeEntry}) {
    SCOPED_TRACE(entry);
    startGame();
    chooseFromTop(kHost);
    addWaitingPlayer("Tobias");
    game->connections.addConnection(1);
    game->players[1]->setReady(true);
    chooseInLobby(entry);
    EXPECT_FALSE(game->players[1]->isReady());
    chooseInLobby(Lobby::kStartEntry);
    EXPECT_TRUE(game->flags & flagMenu) << "no race";
  }
}

TEST_F(NetworkMenuTest, AClientsReadyEntryDeclaresItReady) {
  chooseFromTop(kJoin);
  chooseInLobby(Lobby::kStartEntry);
  EXPECT_TRUE(game->flags & flagReady);
  EXPECT_TRUE(game->players[0]->isReady());
  EXPECT_TRUE(game->flags & flagMenu) << "a client does not start the race";
}

// A quick second Enter after a removal removes nobody else.
TEST_F(NetworkMenuTest, ChoosingARowRemovesItsComputerPlayerAndASecondEnterRemovesNobody) {
  struct Case {
    const char* name;
    unsigned row;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"the last row", 3, {"Spieler", "Anna", "Bert"}},
      {"a middle row", 1, {"Spieler", "Bert", "Carl"}},
      {"the own row", 0, {"Spieler", "Anna", "Bert", "Carl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chooseFromTop(kHost);
    for (const char* name : {"Anna", "Bert", "Carl"}) skicoretest::GameTest::addBot(name);
    chooseInLobby(Lobby::kFixedEntryCount + c.row);
    EXPECT_EQ(playerNames(), c.left);
    expectOneEntryPerPlayer();
    EXPECT_EQ(lobbySelection(), Lobby::kFixedEntryCount) << "the host's own row";
    {
      testsupport::CapturedStreams quiet;
      game->rootMenu.confirm();
    }
    EXPECT_EQ(playerNames(), c.left);
    chooseInLobby(Lobby::kLeaveEntry);
  }
}

// A client's row goes once its farewell has gone out, and the next player's
// row takes its place.
TEST_F(NetworkMenuTest, KickingAClientLeavesTheSelectionWhereASecondEnterRemovesNobody) {
  chooseFromTop(kHost);
  testsupport::CapturedStreams quiet;
  ASSERT_TRUE(game->createPlayer());
  skicoretest::GameTest::addBot("Anna");
  chooseInLobby(Lobby::kFixedEntryCount + 1);
  sent();
  game->connections.tick(0.0f, true);
  while (game->connections.hasScheduledClose()) game->onConnectionLost(game->connections.popScheduledClose());
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "Anna"}));
  game->rootMenu.confirm();
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "Anna"}));
}

TEST_F(NetworkMenuTest, AClientRemovesNobody) {
  chooseFromTop(kJoin);
  skicoretest::GameTest::addBot("Anna");
  chooseInLobby(Lobby::kFixedEntryCount + 1);
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "Anna"}));
  EXPECT_EQ(lobbySelection(), Lobby::kFixedEntryCount + 1);
}

}  // namespace
