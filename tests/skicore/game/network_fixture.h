#pragma once
// The game object in a network game without sockets: the test stands in for
// the network manager, adds connections through createPlayer, feeds message
// blocks to handleMessage and reads what the game queued.
#include "skicore/racers/remoteplayer.h"
#include "tests/skicore/game/game_fixture.h"
#include "tests/skicore/game/wire_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skicoretest {

class NetworkGameTest : public GameTest {
 protected:
  static constexpr uint32_t kHostLobby = flagMenu | flagNetwork | flagServer | flagLobby | flagFreestyle;
  static constexpr uint32_t kClientLobby = flagMenu | flagNetwork | flagLobby | flagFreestyle;
  static constexpr uint32_t kHostRace = flagNetwork | flagServer | flagNetworkRace | flagDownhill;
  static constexpr uint32_t kClientRace = flagNetwork | flagNetworkRace | flagDownhill;

  void startNetworkGame() {
    startGame();
    managerConnections = 0;
    log.clear();
    out.clear();
    err.clear();
  }

  void becomeHost() {
    startNetworkGame();
    game->flags = kHostLobby;
  }

  // A client joins the host's lobby: its remote player and its connection.
  // Returns its number; the welcome it was sent is dropped.
  int32_t join(const std::string& name) {
    EXPECT_TRUE(accept());
    const int32_t number = static_cast<int32_t>(game->players.size() - 1);
    game->players.back()->setName(name);
    dropQueues();
    return number;
  }

  bool accept() {
    testsupport::CapturedStreams quiet;
    const bool isAccepted = game->createPlayer();
    if (isAccepted) ++managerConnections;
    return isAccepted;
  }

  // A client in its lobby with playerCount players in its list, connected to
  // its host; with ownNumber 0 the host has not told it its number yet.
  void becomeClient(int32_t ownNumber, unsigned playerCount) {
    startNetworkGame();
    game->flags = kClientLobby;
    EXPECT_TRUE(accept());
    testsupport::CapturedStreams quiet;
    while (game->players.size() < playerCount) game->addLanPlayer();
    if (ownNumber != 0) {
      game->connections.renameId(0, ownNumber);
      game->connections.setOwnNum(ownNumber);
    }
  }

  // [host, bot, A, B]: A is player 2 on connection 0, B player 3 on connection 1.
  void hostWithTwoClients(bool isRacing) {
    becomeHost();
    addBot("Anna");
    join("A");
    join("B");
    if (!isRacing) return;
    testsupport::CapturedStreams quiet;
    game->flags = kHostRace;
    game->rootMenu.close();
    game->obstacleSeed = 99;
    game->createObstacles(3);
    for (auto& player : game->players) player->restart(0.0f);
  }

  // The client, in its lobby, is sent into a race with three obstacles.
  void startClientRace() {
    testsupport::CapturedStreams quiet;
    game->flags = kClientRace;
    game->rootMenu.close();
    game->createObstacles(3);
  }

  void feed(const wiretest::Bytes& block, unsigned connection = 0) {
    testsupport::CapturedStreams streams;
    game->handleMessage(block, connection);
    log += streams.log();
    out += streams.out();
    err += streams.err();
  }

  // What the network manager does at its update once the queues have gone
  // out: the closes the game asked for.
  void carryOutCloses() {
    dropQueues();
    testsupport::CapturedStreams quiet;
    game->connections.tick(0.0f, game->isNetworkServer());
    while (game->connections.hasScheduledClose()) {
      game->onConnectionLost(game->connections.popScheduledClose());
      --managerConnections;
    }
  }

  // What the network manager does when a connection closes.
  void lose(unsigned connection) {
    testsupport::CapturedStreams streams;
    game->onConnectionLost(connection);
    --managerConnections;
    log += streams.log();
    err += streams.err();
  }

  std::vector<wiretest::Bytes> drain(unsigned connection) {
    std::vector<wiretest::Bytes> sent;
    while (game->connections.hasPackets(connection)) sent.push_back(game->connections.popPacket(connection));
    return sent;
  }

  // The letters queued for a connection, oldest first; the queue is emptied.
  std::string letters(unsigned connection) {
    std::string text;
    for (const auto& block : drain(connection)) text += static_cast<char>(block.at(0));
    return text;
  }

  void dropQueues() {
    for (unsigned i = 0; i < game->connections.count(); ++i) drain(i);
  }

  // What holds after every handled message, whatever it said.
  bool invariantsHold() const {
    const std::size_t count = game->players.size();
    return count >= 1 && count <= 8 && game->players[0]->getPlayerType() == PlayerType::Local &&
           game->startClocks.size() == count && game->results.size() == count && game->finishes.size() == count &&
           game->stylePoints.size() == count &&
           game->viewedPlayer >= 0 && game->viewedPlayer < static_cast<int32_t>(count) && game->currentGate >= 0 &&
           game->currentGate <= static_cast<int32_t>(game->gates.size()) &&
           game->connections.count() == managerConnections;
  }

  void expectInvariants() const {
    const std::size_t count = game->players.size();
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 8u);
    EXPECT_EQ(game->players[0]->getPlayerType(), PlayerType::Local);
    expectOneEntryPerPlayer();
    EXPECT_GE(game->viewedPlayer, 0);
    EXPECT_LT(game->viewedPlayer, static_cast<int32_t>(count));
    EXPECT_GE(game->currentGate, 0);
    EXPECT_LE(game->currentGate, static_cast<int32_t>(game->gates.size()));
    EXPECT_EQ(game->connections.count(), managerConnections);
  }

  unsigned managerConnections = 0;
  std::string log;
  std::string out;
  std::string err;
};

}  // namespace skicoretest
