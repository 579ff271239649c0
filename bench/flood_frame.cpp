// flood_frame: frame times in a network downhill race under floods, against
// the quiet frame. First the host's, while one of its two clients floods it
// with one kind of message; then the host's while new connections come and
// go: connects that pour in, in its race and in its lobby, and connections
// that each send it every kind of message it refuses (in its lobby, which
// takes them in), with the console lines it printed in 20 s of those frames;
// last a client's, while a hostile host floods it with one kind. One row
// floods the host's freestyle round after the runs are over with ever higher
// scores, each a new record as it comes, against the quiet frame there. The game
// under test is the real game object with its network manager on a loopback
// port the kernel picks; its peers are raw sockets of this program that read
// and drop what the game sends. Each run gets a freshly loaded game, so no
// backlog of one kind is timed with the next. A frame is the shell's: the
// network update, the tick, the swap. Run under Xvfb; the texts of the game
// are held back.
#include "platform/clock.h"
#include "platform/localtime.h"
#include "net/networkmanager.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/loopback.h"
#include "tests/support/temporary_home.h"
#include "tests/skicore/game/churning_peers.h"
#include "tests/skicore/game/wire_messages.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace wiretest;
using skicoretest::BadMessageChurn;
using skicoretest::ChurningPeers;
using skicoretest::ConnectFlood;
using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 20;
constexpr int kWarmUpFrames = 10;
constexpr int kTimedFrames = 100;
// 20 s where connections come and go: in a short run each kind of console
// line would show about once, whatever holds it back.
constexpr int kChurnFrames = 1000;
// Once a second, where nothing floods: the two clients would time out in the
// long runs.
constexpr int kKeepAliveFrames = 50;
// Twice what the host reads from one connection in a frame: the flooder is
// always ahead of it.
constexpr std::size_t kFloodBytesPerFrame = 16384;
constexpr int32_t kFlooder = 1;
constexpr int32_t kObserver = 2;
// The client's number in its hostile host's game, and the host's own.
constexpr int32_t kClient = 1;
constexpr int32_t kHost = 0;
constexpr uint32_t kHostLobby = flagMenu | flagNetwork | flagServer | flagLobby | flagDownhill;
constexpr uint32_t kHostFreestyleLobby = (kHostLobby & ~static_cast<uint32_t>(flagDownhill)) | flagFreestyle;
// A freestyle run lasts 90 s; its racers' last scores may follow within the
// link margin.
constexpr int32_t kJustAfterTheRunsMs = 90010;
constexpr uint32_t kClientLobby = flagMenu | flagNetwork | flagLobby;
// New connects begun in each frame of the connect flood, each dropped a frame
// later: far more than the host takes in a frame, so its backlog stays full.
constexpr int kConnectsPerFrame = 150;
// New connections of the bad-message churn in its 20 s, about one every two
// frames, each gone a few frames later.
constexpr int kChurnConnections = 515;

const char* const kGameFiles[] = {"textures/snow.bmp", "textures/rock.bmp", "textures/tree.bmp",
                                  "textures/credits.bmp"};

const Color kOtherColors[6] = {{0.9f, 0.1f, 0.1f}, {0.2f, 0.9f, 0.2f}, {0.1f, 0.1f, 0.9f},
                               {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.1f}};

// A downhill race, the lobby, or a freestyle round whose runs are just over.
enum class Scene { race, lobby, freestyleRunsOver };

struct Flood {
  const char* kind;
  std::vector<Bytes> cycle;  // sent over and over, in this order
  Scene scene = Scene::race;  // its frames are timed there, against the quiet frame there
};

// New connections that come and go, met in the host's race or its lobby.
struct Churn {
  const char* kind;
  Scene scene;
  std::function<std::unique_ptr<ChurningPeers>(uint16_t port)> peers;
};

// In the race the host turns every connect away; its lobby takes them in as
// players, as far as it has places.
std::vector<Churn> churns() {
  const auto connectFlood = [](uint16_t port) -> std::unique_ptr<ChurningPeers> {
    return std::make_unique<ConnectFlood>(port, kConnectsPerFrame);
  };
  return {
      {"connects", Scene::race, connectFlood},
      {"connects, lobby", Scene::lobby, connectFlood},
      {"bad-message churn", Scene::lobby,
       [](uint16_t port) { return std::make_unique<BadMessageChurn>(port, kChurnConnections, kChurnFrames); }},
  };
}

// Scores, one higher than the one before, for as many frames as a run floods:
// each would be a new record.
std::vector<Bytes> risingScores(int32_t sender) {
  const std::size_t count =
      (kWarmUpFrames + kTimedFrames) * kFloodBytesPerFrame / stylePoints(sender, 1).size() + 1;
  std::vector<Bytes> scores;
  for (std::size_t i = 1; i <= count; ++i) scores.push_back(stylePoints(sender, static_cast<int32_t>(i)));
  return scores;
}

// Each as an honest client would send it about itself, where it has a sender;
// the looks alternate between the two figures and two sets of colours.
std::vector<Flood> clientFloods() {
  return {
      {"A speed", {speed(kFlooder, 20.0f, 45.0f)}},
      {"B position", {position(kFlooder, Vector3(10.0f, -100.0f, 20.0f))}},
      {"C collision", {collision(kFlooder, kObserver, 1)}},
      {"D race start", {raceStart(7, 0.5f)}},
      {"E (no class)", {Writer('E', kFlooder).zeros(4).done()}},
      {"F looks", {playerInfo(kFlooder, "Flut", 1, kSomeColors), playerInfo(kFlooder, "Flut", 0, kOtherColors)}},
      {"G player number", {playerNum(kFlooder)}},
      {"I add players", {addPlayers(1)}},
      {"J remove players", {removePlayers(1)}},
      {"K game type", {gameType(16)}},
      {"L style points", {stylePoints(kFlooder, 500)}},
      {"L rising, run over", risingScores(kFlooder), Scene::freestyleRunsOver},
      {"M finish time", {finishTime(kFlooder, 61.5)}},
      {"N jump", {jump(kFlooder, -7.0f)}},
      {"O time of day", {timeOfDay(2048)}},
      {"P ready", {ready(kFlooder, true), ready(kFlooder, false)}},
      {"Q error", {error(4)}},
      {"R version", {version(kFlooder, 4)}},
      {"S keep-alive", {keepAlive(kFlooder)}},
      {"T back to lobby", {backToLobby()}},
      {"U not ready", {notReady()}},
      {"V directions", {directions(kFlooder, Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f))}},
  };
}

// What a hostile host can say, each letter at its worst: its own racer's
// state and looks, collisions and the state of the client's own racer,
// players added and removed in the same breath, and every change of the game
// that a client takes from its host alone.
std::vector<Flood> hostFloods() {
  return {
      {"A speed", {speed(kHost, 20.0f, 45.0f), speed(kClient, 50.0f, 90.0f)}},
      {"B position", {position(kHost, Vector3(10.0f, -100.0f, 20.0f)), position(kClient, Vector3())}},
      {"C collision", {collision(kClient, kHost, 1), collision(kClient, 0, 4)}},
      {"D race start", {raceStart(7, 0.5f)}},
      {"E (no class)", {Writer('E', kHost).zeros(4).done()}},
      {"F looks", {playerInfo(kHost, "Flut", 1, kSomeColors), playerInfo(kHost, "Flut", 0, kOtherColors)}},
      {"G player number", {playerNum(kClient), playerNum(2)}},
      {"I add players", {addPlayers(6), removePlayers(6)}},
      {"J remove players", {removePlayers(1), addPlayers(1)}},
      {"K game type", {gameType(16), gameType(4)}},
      {"L style points", {stylePoints(kHost, 500)}},
      {"M finish time", {finishTime(kHost, 61.5)}},
      {"N jump", {jump(kHost, -7.0f)}},
      {"O time of day", {timeOfDay(2048), timeOfDay(0)}},
      {"P ready", {ready(kHost, true), ready(kHost, false)}},
      {"Q error", {error(4)}},
      {"R version", {version(kHost, 4)}},
      {"S keep-alive", {keepAlive(kHost)}},
      {"T back to lobby", {backToLobby()}, Scene::lobby},
      {"D and T in turn", {raceStart(7, 0.5f), backToLobby()}},
      {"U not ready", {notReady()}},
      {"V directions", {directions(kHost, Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f))}},
  };
}

// Whole cycles up to about 64 KiB, or one longer cycle, so that wrapping
// around keeps the stream on message boundaries.
Bytes floodBytes(const std::vector<Bytes>& cycle) {
  Bytes one;
  for (const Bytes& message : cycle) one.insert(one.end(), message.begin(), message.end());
  Bytes all;
  while (all.size() < 65536) all.insert(all.end(), one.begin(), one.end());
  return all;
}

template <typename T>
T percentile(std::vector<T> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p * values.size()));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

struct Result {
  double medianMs = 0.0;
  double p95Ms = 0.0;
  bool isPeerConnected = false;
  // Of the timed frames, where connections churned or records may fall.
  std::optional<std::size_t> consoleLines;
  int timedSeconds = 0;
};

// False once the game has closed the connection.
bool dropWhatArrived(const platform::Socket& socket) {
  uint8_t buffer[16384];
  for (;;) {
    const platform::TransferStatus status = platform::receiveSome(socket, buffer, sizeof buffer).status;
    if (status != platform::TransferStatus::done) return status == platform::TransferStatus::wouldBlock;
  }
}

// The game under test, its manager and the peers' sockets: one flooder, the
// others only read and dropped. The console is held from before the load.
class FloodedGame {
 public:
  // flood null times the quiet frame; churn, when given, comes and goes
  // beside it for kChurnFrames timed frames.
  Result run(const Bytes* flood, ChurningPeers* churn = nullptr) {
    std::size_t at = 0;
    std::vector<double> frameMs;
    bool isPeerConnected = true;
    const int timedFrames = churn ? kChurnFrames : kTimedFrames;
    for (int i = 0; i < kWarmUpFrames + timedFrames; ++i) {
      if (i == kWarmUpFrames) console.clear();
      if (flood) at = sendFrom(*flood, at);
      if (!flood && i % kKeepAliveFrames == 0)
        for (const platform::Socket* peer : peers) testsupport::sendAll(*peer, keepAlive(0));
      if (churn) churn->step();
      for (const platform::Socket* peer : peers) isPeerConnected = dropWhatArrived(*peer) && isPeerConnected;
      const Clock::time_point start = Clock::now();
      frame();
      if (i >= kWarmUpFrames) frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    for (const platform::Socket* peer : peers) isPeerConnected = dropWhatArrived(*peer) && isPeerConnected;
    Result result{percentile(frameMs, 0.5), percentile(frameMs, 0.95), isPeerConnected, {}, timedFrames * kFrameMs / 1000};
    if (churn || scene == Scene::freestyleRunsOver) result.consoleLines = console.lineCount();
    return result;
  }

  uint16_t port() const { return manager->listeningPort(); }

  bool isReady() const {
    const bool isInLobby = (game->flags & flagMenu) != 0;
    const bool isInFreestyle = (game->flags & flagFreestyle) != 0;
    return manager->connectionCount() == expectedConnections && isInLobby == (scene == Scene::lobby) &&
           isInFreestyle == (scene == Scene::freestyleRunsOver);
  }

 protected:
  FloodedGame(const char* gameRunDir, Scene scene) : scene(scene) {
    const std::filesystem::path source(gameRunDir);
    for (const char* file : kGameFiles)
      std::filesystem::copy_file(source / file, folder.texture(std::filesystem::path(file).filename()));
    std::filesystem::copy_file(source / "bin/namelist.txt", "namelist.txt");
    game = std::make_unique<SlopeWarden>();
    game->load();
  }

  void openLobby(uint32_t flags, uint16_t port) {
    game->flags = flags;
    game->rootMenu.close();
    game->lobby->open();
    manager = std::make_unique<NetworkManager>(game.get(), port);
    manager->update();
  }

  void frame() {
    manager->update();
    platform::advanceTestClock(kFrameMs);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    game->tick();
    glutSwapBuffers();
    glFinish();
  }

  testsupport::CapturedStreams console;
  Scene scene;
  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
  std::unique_ptr<SlopeWarden> game;
  std::unique_ptr<NetworkManager> manager;
  platform::Socket* flooder = nullptr;
  std::vector<const platform::Socket*> peers;
  unsigned expectedConnections = 0;

 private:
  std::size_t sendFrom(const Bytes& flood, std::size_t at) {
    std::size_t sent = 0;
    while (sent < kFloodBytesPerFrame) {
      const platform::Transfer t = platform::sendSome(*flooder, flood.data() + at, flood.size() - at);
      if (t.status != platform::TransferStatus::done || t.bytes == 0) break;
      sent += t.bytes;
      at = (at + t.bytes) % flood.size();
    }
    return at;
  }
};

// The host in its race, its lobby or its freestyle round once the runs are
// over, with two clients; the first floods it.
class FloodedHost : public FloodedGame {
 public:
  FloodedHost(const char* gameRunDir, Scene scene) : FloodedGame(gameRunDir, scene) {
    openLobby(scene == Scene::freestyleRunsOver ? kHostFreestyleLobby : kHostLobby, 0);
    flooderSocket = testsupport::connectToLoopback(port());
    observer = testsupport::connectToLoopback(port());
    flooder = &flooderSocket;
    peers = {&flooderSocket, &observer};
    expectedConnections = 2;
    for (int i = 0; i < 1000 && manager->connectionCount() < 2; ++i) frame();
    if (scene == Scene::lobby) return;
    game->startRace();
    game->countdown = 0.0f;  // the race itself, not its countdown
    if (scene != Scene::freestyleRunsOver) return;
    frame();  // the countdown's end starts the clocks
    game->raceStartMs = platform::clockMs() - kJustAfterTheRunsMs;
    for (int32_t& clock : game->startClocks) clock = *game->raceStartMs;
    frame();
  }

 private:
  platform::Socket flooderSocket;
  platform::Socket observer;
};

// A client in its host's downhill race, the host being this program: it
// welcomes the client as an honest host would, starts the race, then floods.
// In the lobby, the host has ended that race as an honest host does: the
// client's frames are the lobby's then.
class FloodedClient : public FloodedGame {
 public:
  FloodedClient(const char* gameRunDir, Scene scene) : FloodedGame(gameRunDir, scene) {
    uint16_t hostPort = 0;
    listener = testsupport::listenOnFreePort(hostPort);
    openLobby(kClientLobby, hostPort);
    for (int i = 0; i < 1000 && !host.isOpen(); ++i) {
      frame();
      int error = 0;
      host = platform::acceptConnection(listener, error);
    }
    flooder = &host;
    peers = {&host};
    expectedConnections = 1;
    for (const Bytes& message : {addPlayers(1), playerNum(kClient), gameType(flagDownhill), timeOfDay(0),
                                 playerInfo(kHost, "Host", 1, kSomeColors), ready(kHost, true), raceStart(7, 0.5f)})
      testsupport::sendAll(host, message);
    for (int i = 0; i < 1000 && (game->flags & flagMenu); ++i) frame();
    game->countdown = 0.0f;
    if (scene == Scene::race) return;
    testsupport::sendAll(host, backToLobby());
    for (int i = 0; i < 1000 && !(game->flags & flagMenu); ++i) frame();
  }

 private:
  platform::Socket listener;
  platform::Socket host;
};

template <typename Game>
Result measure(const Bytes* flood, Scene scene = Scene::race, const Churn* churn = nullptr) {
  Game game(SNOWVALE_RUN_DIR, scene);
  if (!game.isReady()) {
    std::fprintf(stderr, "flood_frame: the game did not get into its network %s\n",
                 scene == Scene::race ? "race" : "lobby");
    std::exit(1);
  }
  if (!churn) return game.run(flood);
  const std::unique_ptr<ChurningPeers> peers = churn->peers(game.port());
  return game.run(flood, peers.get());
}

struct FloodResult {
  std::string kind;
  Result result;
  Scene scene;
};

struct Table {
  const char* title;
  Result quietFirst;  // in the race, as quietLast
  Result quietLast;
  std::vector<FloodResult> floods;
  std::map<Scene, Result> quietElsewhere;
};

// Only the floods and churns whose kind contains filter, when there is one.
template <typename Game>
Table measureEach(const char* title, const std::vector<Flood>& floods, const std::vector<Churn>& churns,
                  const char* filter) {
  Table table{title, measure<Game>(nullptr), {}, {}, {}};
  const auto addRow = [&](const char* kind, Result result, Scene scene) {
    table.floods.push_back({kind, result, scene});
    if (scene != Scene::race && !table.quietElsewhere.count(scene))
      table.quietElsewhere[scene] = measure<Game>(nullptr, scene);
  };
  for (const Flood& flood : floods) {
    if (filter && !std::strstr(flood.kind, filter)) continue;
    const Bytes bytes = floodBytes(flood.cycle);
    addRow(flood.kind, measure<Game>(&bytes, flood.scene), flood.scene);
  }
  for (const Churn& churn : churns) {
    if (filter && !std::strstr(churn.kind, filter)) continue;
    addRow(churn.kind, measure<Game>(nullptr, churn.scene, &churn), churn.scene);
  }
  table.quietLast = measure<Game>(nullptr);
  return table;
}

// The ratios against the quicker of the two quiet runs (in the lobby or the
// freestyle round, the one quiet run there), so they err on the high side;
// returns the worst.
double print(const Table& table) {
  const double quietMs = std::min(table.quietFirst.medianMs, table.quietLast.medianMs);
  std::printf("flood_frame: %s, %d frames of %d ms (%d where connections come and go), %zu bytes a frame\n",
              table.title, kTimedFrames, kFrameMs, kChurnFrames, kFloodBytesPerFrame);
  std::printf("  %-18s median %7.2f ms  p95 %7.2f ms\n", "quiet, first", table.quietFirst.medianMs,
              table.quietFirst.p95Ms);
  std::printf("  %-18s median %7.2f ms  p95 %7.2f ms\n", "quiet, last", table.quietLast.medianMs, table.quietLast.p95Ms);
  for (const auto& [scene, quiet] : table.quietElsewhere)
    std::printf("  %-18s median %7.2f ms  p95 %7.2f ms\n",
                scene == Scene::lobby ? "quiet, in the lobby" : "quiet, runs over", quiet.medianMs, quiet.p95Ms);
  double worstRatio = 0.0;
  for (const auto& [kind, r, scene] : table.floods) {
    const double ratio = r.medianMs / (scene == Scene::race ? quietMs : table.quietElsewhere.at(scene).medianMs);
    worstRatio = std::max(worstRatio, ratio);
    std::printf("  %-18s median %7.2f ms  p95 %7.2f ms  x%.2f", kind.c_str(), r.medianMs, r.p95Ms, ratio);
    if (r.consoleLines) std::printf("  %zu lines in %d s", *r.consoleLines, r.timedSeconds);
    std::printf("%s\n", r.isPeerConnected ? "" : "  (connection closed)");
  }
  return worstRatio;
}

}  // namespace

// The one argument, when given, picks the floods whose names contain it
// ("connects" are the connect floods, "churn" the bad-message churn).
int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : nullptr;
  testsupport::openGlWindow();
  platform::useTestClock(0, 1234567);
  platform::setTestLocalHour(12);
  const Table host = measureEach<FloodedHost>("host frame, one client flooding it or connections coming and going",
                                              clientFloods(), churns(), filter);
  const Table client = measureEach<FloodedClient>("client frame, its host flooding it", hostFloods(), {}, filter);
  const double hostWorst = print(host);
  const double clientWorst = print(client);
  std::printf("RESULT host_quiet_ms=%.3f host_worst_ratio=%.2f client_quiet_ms=%.3f client_worst_ratio=%.2f\n",
              std::min(host.quietFirst.medianMs, host.quietLast.medianMs), hostWorst,
              std::min(client.quietFirst.medianMs, client.quietLast.medianMs), clientWorst);
  // Tearing Mesa's llvmpipe down at exit crashes; nothing is left to clean up.
  std::fflush(nullptr);
  std::quick_exit(0);
}
