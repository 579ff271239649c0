#pragma once
// A real game object and its network manager over loopback, with a fake
// peer at the other end: as a client joining the game, and as the server
// that the game joins. Ports are the kernel's; every loop is bounded.
#include "net/networkmanager.h"
#include "skicore/game/configfile.h"
#include "tests/skicore/game/fake_peer.h"
#include "tests/skicore/game/network_fixture.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>

namespace skicoretest {

constexpr int kMaxPumps = 300;

class LoopbackTest : public NetworkGameTest {
 protected:
  void TearDown() override {
    manager.reset();
    NetworkGameTest::TearDown();
  }

  // One frame as the shell runs it: the network first, then the game.
  void pump() {
    {
      testsupport::CapturedStreams quiet;
      manager->update();
    }
    frame(16);
    managerConnections = manager->connectionCount();
  }
  FakePeer::Pump pumper() {
    return [this] { pump(); };
  }

  void showLobby() {
    game->rootMenu.close();
    game->lobby->open();
  }

  void hostOnAnyPort() {
    becomeHost();
    showLobby();
    manager = std::make_unique<NetworkManager>(game.get(), 0);
    pump();
    ASSERT_NE(manager->listeningPort(), 0);
  }

  FakePeer joinAsPeer() {
    FakePeer peer(testsupport::connectToLoopback(manager->listeningPort()));
    EXPECT_TRUE(peer.isConnected());
    return peer;
  }

  // Hosting with two clients joined, each past its join burst; the first has
  // heard of the second.
  void hostTwoClients(FakePeer& first, FakePeer& second) {
    hostOnAnyPort();
    first = joinAsPeer();
    ASSERT_TRUE(first.expect('G', pumper(), kMaxPumps));
    first.lettersUntilQuiet(pumper(), 5);
    second = joinAsPeer();
    ASSERT_TRUE(second.expect('G', pumper(), kMaxPumps));
    second.lettersUntilQuiet(pumper(), 5);
    EXPECT_EQ(first.lettersUntilQuiet(pumper(), 5), "I");
  }

  // The game as a client in its lobby, connecting to a stand-in server on a
  // port the kernel picked; the server's end of the connection, or none when
  // the game did not connect.
  FakePeer serveAClient() {
    startNetworkGame();
    uint16_t port = 0;
    const platform::Socket listener = testsupport::listenOnFreePort(port);
    game->flags = kClientLobby;
    showLobby();
    manager = std::make_unique<NetworkManager>(game.get(), port);
    platform::Socket accepted;
    for (int i = 0; i < kMaxPumps && !accepted.isOpen(); ++i) {
      pump();
      accepted = testsupport::acceptWithin(listener, 1);
    }
    return FakePeer(std::move(accepted));
  }

  // As a host welcomes the game into its downhill lobby as number 1; whether
  // the game answered with its version.
  bool welcomeToDownhillLobby(FakePeer& host) {
    using namespace wiretest;
    for (const Bytes& message :
         {addPlayers(1), playerNum(1), gameType(flagDownhill), playerInfo(0, "Gastgeber", 1, kSomeColors)})
      host.send(message);
    return host.expect('R', pumper(), kMaxPumps).has_value();
  }

  // The host's race start, taken: the game leaves its lobby for the race.
  void startHostsRace(FakePeer& host) {
    host.send(wiretest::raceStart(7, 0.5f));
    for (int i = 0; i < kMaxPumps && (game->flags & flagMenu); ++i) pump();
  }

  // A race raceMs after its countdown, every racer under way where the
  // countdown left it; as a host the race is started here,
  // as a client it has been started by its host.
  void runRace(uint32_t discipline, int32_t raceMs) {
    if (game->isNetworkServer()) {
      game->flags = (game->flags & ~static_cast<uint32_t>(flagFreestyle | flagDownhill)) | discipline;
      testsupport::CapturedStreams quiet;
      game->startRace();
    }
    ASSERT_TRUE(game->flags & flagCountdown);
    pump();
    frame(5000);
    ASSERT_FALSE(game->flags & flagCountdown);
    turnRaceClockBack(raceMs);
  }
  void runDownhillRace() { runRace(flagDownhill, 40000); }

  // Frames of ms milliseconds each, the network first.
  void pumpFrames(int count, int ms) {
    for (int i = 0; i < count; ++i) {
      {
        testsupport::CapturedStreams quiet;
        manager->update();
      }
      frame(ms);
    }
    managerConnections = manager->connectionCount();
  }

  // As a client moves its racer: positions 10 m apart, one a 100-ms frame,
  // from where the host last took it to `to`, within the racer's budget. The
  // client, and any other peer named, keep their connections alive meanwhile.
  void travelTo(FakePeer& client, int32_t number, Vector3 to, FakePeer* other = nullptr) {
    auto& racer = static_cast<RemotePlayer&>(*game->players[static_cast<unsigned>(number)]);
    const Vector3 from = racer.getAcceptedPosition();
    const int steps = static_cast<int>((to - from).length() / 10.0f) + 1;
    for (int i = 1; i <= steps; ++i) {
      client.send(wiretest::keepAlive(number));
      if (other) other->send(wiretest::keepAlive(0));
      client.send(wiretest::position(number, from + (to - from) * (static_cast<float>(i) / steps)));
      pumpFrames(1, 100);
    }
  }

  // The record in the file: whole milliseconds.
  void expectSavedRecord(double seconds, const std::string& holder) {
    const HighscoreEntry saved = savedRecords()[ConfigData::kDownhill];
    EXPECT_NEAR(saved.value, seconds, 0.001);
    EXPECT_EQ(saved.holder, holder);
  }

  // The records as the game's file holds them once it has saved what it has.
  std::array<HighscoreEntry, 3> savedRecords() {
    {
      testsupport::CapturedStreams quiet;
      game->configDirty = true;
      game->saveConfig();
    }
    std::ifstream file(home.path() + "/snowvale.cfg");
    const ConfigData saved = configfile::read(file, ConfigData());
    return {saved.records[0], saved.records[1], saved.records[2]};
  }

  std::unique_ptr<NetworkManager> manager;
};

}  // namespace skicoretest
