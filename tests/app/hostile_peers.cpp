// Real games under hostile peers on loopback, as a player would meet them.
//
// A host of a downhill lobby under a stranger: 20 s of connects poured into
// its port, then 20 s of connections that each send it every message it
// refuses. Each stretch may print no more than a console can be read, and an
// honest client joins afterwards as if nothing had happened.
//
// A client under a hostile host, here a stand-in that welcomes it as an
// honest host does and then sends race starts and returns to the lobby in
// turn, each as soon as the client has taken the one before. The client
// takes about one a second, is back in its lobby within moments of the last
// one and stays there, alive and connected.
//
// The games use the fixed port 2143 on 127.0.0.1, so the test holds the
// machine-wide port lock; CTest's time-out bounds the wait for it.
#include "skicore/game/gameflags.h"
#include "tests/app/game_process.h"
#include "tests/app/lan_screens.h"
#include "tests/skicore/game/churning_peers.h"
#include "tests/skicore/game/fake_peer.h"
#include "tests/support/captured_streams.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
// Last: these bring Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/lan_players.h"

namespace {

using apptest::Clock;
using apptest::Machine;
using apptest::RunDirectory;
using skicoretest::FakePeer;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr uint16_t kGamePort = 2143;
// Generous: the sanitizer build renders in software several times slower.
constexpr seconds kLoadTimeout{180};
constexpr seconds kStepTimeout{60};

// The stranger's streams, each stepped once every kPeerFrame: the connect
// flood begins twenty connects in each step, about twice what the host
// takes in a frame, and the churn a new connection every second step or so.
constexpr seconds kStreamTime{20};
constexpr milliseconds kPeerFrame{20};
constexpr int kConnectsPerStep = 20;
constexpr int kChurnConnections = 515;
constexpr int kChurnSteps = 1000;
constexpr std::size_t kMostLines = 2000;
// Churners that got their number and sent their messages: even this many
// print some fifty lines each where every connection prints afresh.
constexpr int kFewestChurnersHeard = 50;
// What a stream prints late, its held-back lines, counts for it.
constexpr seconds kStreamSettle{1};

// The hostile host's flood and what follows it.
constexpr seconds kFloodTime{8};
constexpr seconds kBackInLobbyWithin{3};
constexpr seconds kQuietTime{5};
// Changes the client has not taken yet: enough that it finds one in each
// frame, few enough that it has none left soon after the flood.
constexpr int kChangesInFlight = 2;
constexpr milliseconds kKeepAlivePeriod{2000};
// Far more than the client may take in the flood: the flood really came.
constexpr int kFewestChangesSent = 100;

constexpr char kRaceBuilt[] = "Hindernisse erstellt";

std::size_t linesIn(const std::string& output, std::size_t from, std::size_t to) {
  return testsupport::countOf(output.substr(from, to - from), "\n");
}

std::size_t raceStartsIn(const std::string& output, std::size_t from, std::size_t to) {
  return testsupport::countOf(output.substr(from, to - from), kRaceBuilt);
}

// A listener on 127.0.0.1 alone, at the game's port, non-blocking.
platform::Socket listenOnGamePort() {
  platform::Socket listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  const int yes = 1;
  setsockopt(listener.descriptor(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kGamePort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener.descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.descriptor(), 1) != 0)
    listener.close();
  return listener;
}

// A host that welcomes its one client into a downhill lobby with what an
// honest host sends a newcomer, in its order, and then sends what the test
// says. It counts the client's readiness messages, which the client sends
// for each game-type message it takes, and notes when the client last sent
// the state of its racer, which it does only in a race.
class HostStandIn {
 public:
  explicit HostStandIn(platform::Socket socket) : peer_(std::move(socket)) {}

  bool welcome() {
    using namespace wiretest;
    bool isSent = true;
    for (const Bytes& message : {addPlayers(1), playerNum(1), gameType(flagDownhill), timeOfDay(0),
                                 playerInfo(0, "Gastgeber", 1, kSomeColors), ready(0, true)})
      isSent = send(message) && isSent;
    return isSent;
  }

  // Reads everything that has arrived; keeps the client's link alive.
  void listen() {
    const FakePeer::Pump none = [] {};
    while (std::optional<wiretest::Bytes> message = peer_.next(none, 0)) {
      const char letter = static_cast<char>(message->at(0));
      if (letter == 'P') ++readies_;
      if (letter == 'R') hasVersion_ = true;
      if (letter == 'A' || letter == 'B' || letter == 'L' || letter == 'V') lastRacerState_ = Clock::now();
    }
    if (Clock::now() - lastKeepAlive_ >= kKeepAlivePeriod) {
      lastKeepAlive_ = Clock::now();
      send(wiretest::keepAlive(0));
    }
  }

  // A game-type message, which the client answers, then the next change of
  // scene: a race start or a return to the lobby, in turn.
  void sendChange(bool isRaceStart) {
    send(wiretest::gameType(flagDownhill));
    send(isRaceStart ? wiretest::raceStart(7, 0.5f) : wiretest::backToLobby());
    ++changesSent_;
  }

  bool send(const wiretest::Bytes& message) { return peer_.send(message); }
  bool isConnected() { return peer_.isConnected() && !peer_.hasEnded([] {}, 0); }
  bool hasVersion() const { return hasVersion_; }
  int readies() const { return readies_; }
  int changesSent() const { return changesSent_; }
  std::optional<Clock::time_point> lastRacerState() const { return lastRacerState_; }

 private:
  FakePeer peer_;
  int readies_ = 0;
  int changesSent_ = 0;
  bool hasVersion_ = false;
  std::optional<Clock::time_point> lastRacerState_;
  Clock::time_point lastKeepAlive_ = Clock::now();
};

class HostilePeers : public ::testing::Test, protected apptest::LanPlayers {
 protected:
  // The games end before their run directory goes.
  void TearDown() override { machines.clear(); }

  Machine& start(const std::string& playerName) {
    Machine& machine = LanPlayers::start(SNOWVALE_BINARY, playerName, run.bin(), kLoadTimeout);
    EXPECT_NE(machine.window, 0u) << machine.game.output();
    return machine;
  }

  // The peers stepped for the stream's time, the consoles read meanwhile.
  void pour(skicoretest::ChurningPeers& peers) {
    const auto end = Clock::now() + kStreamTime;
    while (Clock::now() < end) {
      peers.step();
      pump(kPeerFrame);
    }
  }

  // "Netzwerkspiel", "Teilnehmen" with 127.0.0.1, "Verbinden".
  void join(Machine& guest) { type(guest, {XK_Down, XK_Return, XK_Down, XK_Return, XK_Down, XK_Return}); }

  RunDirectory run{SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR};
};

TEST_F(HostilePeers, AHostUnderAConnectFloodAndABadMessageChurnPrintsFewLinesAndStillTakesAnHonestClient) {
  ASSERT_TRUE(portLock->isHeld());
  ASSERT_TRUE(x.isOpen()) << "no X display";
  Machine& host = start("Jana");
  Machine& guest = start("Tobias");
  ASSERT_NE(host.window, 0u);
  ASSERT_NE(guest.window, 0u);

  // "Netzwerkspiel", "Erstellen", then the discipline: downhill.
  type(host, {XK_Down, XK_Return, XK_Return});
  ASSERT_TRUE(waitFor(host, "Server successfully started!", kStepTimeout)) << host.game.output();
  type(host, {XK_Down, XK_Down, XK_Down, XK_Return});

  const std::string& console = host.game.output();
  const std::size_t floodFrom = console.size();
  {
    skicoretest::ConnectFlood flood(kGamePort, kConnectsPerStep);
    pour(flood);
  }
  pump(kStreamSettle);
  const std::size_t churnFrom = console.size();
  int churnSent = 0;
  {
    skicoretest::BadMessageChurn churn(kGamePort, kChurnConnections, kChurnSteps);
    pour(churn);
    churnSent = churn.sentCount();
  }
  pump(kStreamSettle);
  const std::size_t churnTo = console.size();

  const std::size_t floodLines = linesIn(console, floodFrom, churnFrom);
  const std::size_t churnLines = linesIn(console, churnFrom, churnTo);
  std::cout << "host's lines: " << floodLines << " in the connect flood, " << churnLines << " in the churn ("
            << churnSent << " connections sent their messages)\n";
  // Both streams reached the host: the flood's players came and went, and
  // the churn's messages were refused.
  EXPECT_NE(console.find("Loesche Spieler \"\"", floodFrom), std::string::npos) << console.substr(floodFrom, 2000);
  EXPECT_GT(churnSent, kFewestChurnersHeard);
  EXPECT_NE(console.find("refused F: colour not finite", churnFrom), std::string::npos)
      << console.substr(churnFrom, 2000);
  EXPECT_LT(floodLines, kMostLines) << console.substr(floodFrom, 2000);
  EXPECT_LT(churnLines, kMostLines) << console.substr(churnFrom, 2000);

  // The strangers have gone: an honest client is the host's first.
  join(guest);
  EXPECT_TRUE(waitFor(guest, "Playernum from Server received: 1", kStepTimeout)) << guest.game.output();
  EXPECT_EQ(host.game.exitStatusIfEnded(), -1);
}

TEST_F(HostilePeers, AClientUnderAFloodOfSceneChangesTakesAboutOneASecondAndEndsInItsLobby) {
  ASSERT_TRUE(portLock->isHeld());
  ASSERT_TRUE(x.isOpen()) << "no X display";
  const platform::Socket listener = listenOnGamePort();
  ASSERT_TRUE(listener.isOpen()) << "port " << kGamePort << " taken";
  Machine& client = start("Tobias");
  ASSERT_NE(client.window, 0u);

  join(client);
  platform::Socket accepted;
  for (auto deadline = Clock::now() + kStepTimeout; !accepted.isOpen() && Clock::now() < deadline;) {
    pump(milliseconds(10));
    int error = 0;
    accepted = platform::acceptConnection(listener, error);
  }
  ASSERT_TRUE(accepted.isOpen()) << client.game.output();
  HostStandIn host(std::move(accepted));
  ASSERT_TRUE(host.welcome());
  ASSERT_TRUE(waitFor(client, "Playernum from Server received: 1", kStepTimeout)) << client.game.output();
  for (auto deadline = Clock::now() + kStepTimeout; !host.hasVersion() && Clock::now() < deadline;) {
    host.listen();
    pump(milliseconds(10));
  }
  ASSERT_TRUE(host.hasVersion()) << client.game.output();

  const std::string& console = client.game.output();
  const std::size_t floodFrom = console.size();
  const int readiesBefore = host.readies();
  const auto floodEnd = Clock::now() + kFloodTime;
  while (Clock::now() < floodEnd) {
    host.listen();
    while (host.changesSent() - (host.readies() - readiesBefore) < kChangesInFlight)
      host.sendChange(host.changesSent() % 2 == 0);
    pump(milliseconds(1));
  }
  host.sendChange(false);
  const int changesSent = host.changesSent();

  auto listenFor = [&](seconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
      host.listen();
      pump(milliseconds(10));
    }
  };
  listenFor(kBackInLobbyWithin);
  const std::size_t quietFrom = console.size();
  const auto quietSince = Clock::now();
  listenFor(kQuietTime);
  const std::size_t quietTo = console.size();

  const std::size_t racesInFlood = raceStartsIn(console, floodFrom, quietFrom);
  const std::size_t racesAfter = raceStartsIn(console, quietFrom, quietTo);
  std::cout << "client's race starts: " << racesInFlood << " in the flood of " << changesSent
            << " changes and the " << kBackInLobbyWithin.count() << " s after it, " << racesAfter << " in the "
            << kQuietTime.count() << " s after those\n";
  EXPECT_GT(changesSent, kFewestChangesSent);
  EXPECT_LE(racesInFlood, static_cast<std::size_t>(kFloodTime.count() + 2));
  EXPECT_GE(racesInFlood, 1u);
  EXPECT_EQ(racesAfter, 0u) << console.substr(quietFrom);
  // Back in its lobby, where a client sends nothing of its racer; the host's
  // request to get ready shows there under the entries once it comes.
  ASSERT_TRUE(host.lastRacerState().has_value()) << "the client never raced";
  EXPECT_LT(*host.lastRacerState(), quietSince);
  std::vector<uint8_t> rgb = grabRaised(client);
  EXPECT_FALSE(lanscreens::showsLobbyStatusLine(rgb)) << "a status line before the host asked";
  savePicture(rgb, "hostile_host_lobby_before_request");
  host.send(wiretest::notReady());
  const auto deadline = Clock::now() + kStepTimeout;
  do {
    rgb = grabRaised(client);
  } while (!lanscreens::showsLobbyStatusLine(rgb) && Clock::now() < deadline);
  EXPECT_TRUE(lanscreens::showsLobbyStatusLine(rgb)) << "no \"Bitte auf Bereit wechseln!\" in the lobby";
  savePicture(rgb, "hostile_host_lobby");

  EXPECT_EQ(client.game.exitStatusIfEnded(), -1) << console.substr(floodFrom);
  EXPECT_TRUE(host.isConnected()) << console.substr(floodFrom);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
