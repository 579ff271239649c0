// flood_frame: the host's frame time in a network downhill race while one
// client floods it with one kind of message, against the quiet frame. The host
// is the real game object with its network manager on a loopback port the
// kernel picks; its two clients are raw sockets of this program: the flooder
// and an observer that reads and drops what the host passes on. Each kind
// gets a freshly loaded host, so no backlog of one kind is timed with the
// next. A frame is the shell's: the network update, the tick, the swap.
// Run under Xvfb; the texts of the game are held back.
#include "platform/clock.h"
#include "platform/localtime.h"
#include "net/networkmanager.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/loopback.h"
#include "tests/support/temporary_home.h"
#include "tests/skicore/game/wire_messages.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace wiretest;
using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 20;
constexpr int kWarmUpFrames = 10;
constexpr int kTimedFrames = 100;
// Twice what the host reads from one connection in a frame: the flooder is
// always ahead of it.
constexpr std::size_t kFloodBytesPerFrame = 16384;
constexpr int32_t kFlooder = 1;
constexpr int32_t kObserver = 2;
constexpr uint32_t kHostLobby = flagMenu | flagNetwork | flagServer | flagLobby | flagDownhill;

const char* const kGameFiles[] = {"textures/snow.bmp", "textures/rock.bmp", "textures/tree.bmp",
                                  "textures/credits.bmp"};

const Color kOtherColors[6] = {{0.9f, 0.1f, 0.1f}, {0.2f, 0.9f, 0.2f}, {0.1f, 0.1f, 0.9f},
                               {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.1f}};

struct Flood {
  const char* kind;
  std::vector<Bytes> cycle;  // sent over and over, in this order
};

// Each as an honest client would send it about itself, where it has a sender;
// the looks alternate between the two figures and two sets of colours.
std::vector<Flood> floods() {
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

// Whole cycles up to about 64 KiB, so that wrapping around keeps the stream
// on message boundaries.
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
  bool isFlooderConnected = false;
};

void dropWhatArrived(const platform::Socket& socket) {
  uint8_t buffer[16384];
  while (platform::receiveSome(socket, buffer, sizeof buffer).status == platform::TransferStatus::done) {
  }
}

class FloodedHost {
 public:
  explicit FloodedHost(const char* gameRunDir) {
    const std::filesystem::path source(gameRunDir);
    for (const char* file : kGameFiles)
      std::filesystem::copy_file(source / file, folder.texture(std::filesystem::path(file).filename()));
    std::filesystem::copy_file(source / "bin/namelist.txt", "namelist.txt");
    game = std::make_unique<SlopeWarden>();
    game->load();
    game->flags = kHostLobby;
    game->rootMenu.close();
    game->lobby->open();
    manager = std::make_unique<NetworkManager>(game.get(), 0);
    manager->update();
    flooder = testsupport::connectToLoopback(manager->listeningPort());
    observer = testsupport::connectToLoopback(manager->listeningPort());
    for (int i = 0; i < 1000 && manager->connectionCount() < 2; ++i) frame();
    game->startRace();
    game->countdown = 0.0f;  // the race itself, not its countdown
  }

  bool isReady() const { return manager->connectionCount() == 2 && !(game->flags & flagMenu); }

  Result run(const Bytes* flood) {
    std::size_t at = 0;
    std::vector<double> frameMs;
    for (int i = 0; i < kWarmUpFrames + kTimedFrames; ++i) {
      if (flood) at = sendFrom(*flood, at);
      dropWhatArrived(flooder);
      dropWhatArrived(observer);
      const Clock::time_point start = Clock::now();
      frame();
      if (i >= kWarmUpFrames) frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return {percentile(frameMs, 0.5), percentile(frameMs, 0.95), manager->connectionCount() == 2};
  }

 private:
  std::size_t sendFrom(const Bytes& flood, std::size_t at) {
    std::size_t sent = 0;
    while (sent < kFloodBytesPerFrame) {
      const platform::Transfer t = platform::sendSome(flooder, flood.data() + at, flood.size() - at);
      if (t.status != platform::TransferStatus::done || t.bytes == 0) break;
      sent += t.bytes;
      at = (at + t.bytes) % flood.size();
    }
    return at;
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

  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
  std::unique_ptr<SlopeWarden> game;
  std::unique_ptr<NetworkManager> manager;
  platform::Socket flooder;
  platform::Socket observer;
};

Result measure(const Bytes* flood) {
  testsupport::CapturedStreams console;
  FloodedHost host(SNOWVALE_RUN_DIR);
  if (!host.isReady()) {
    std::fprintf(stderr, "flood_frame: the host did not take both clients into its race\n");
    std::exit(1);
  }
  return host.run(flood);
}

}  // namespace

int main() {
  testsupport::openGlWindow();
  platform::useTestClock(0, 1234567);
  platform::setTestLocalHour(12);
  std::vector<std::pair<const char*, Result>> floodResults;
  const Result quietBefore = measure(nullptr);
  for (const Flood& flood : floods()) {
    const Bytes bytes = floodBytes(flood.cycle);
    floodResults.emplace_back(flood.kind, measure(&bytes));
  }
  const Result quietAfter = measure(nullptr);
  // The quicker of the two quiet runs: the ratios err on the high side.
  const double quietMs = std::min(quietBefore.medianMs, quietAfter.medianMs);

  std::printf("flood_frame: host frame time, %d frames of %d ms, one client sending %zu bytes a frame\n",
              kTimedFrames, kFrameMs, kFloodBytesPerFrame);
  std::printf("  %-18s median %7.2f ms  p95 %7.2f ms\n", "quiet, first", quietBefore.medianMs, quietBefore.p95Ms);
  std::printf("  %-18s median %7.2f ms  p95 %7.2f ms\n", "quiet, last", quietAfter.medianMs, quietAfter.p95Ms);
  double worstRatio = 0.0;
  for (const auto& [kind, r] : floodResults) {
    const double ratio = r.medianMs / quietMs;
    worstRatio = std::max(worstRatio, ratio);
    std::printf("  %-18s median %7.2f ms  p95 %7.2f ms  x%.2f%s\n", kind, r.medianMs, r.p95Ms, ratio,
                r.isFlooderConnected ? "" : "  (flooder closed)");
  }
  std::printf("RESULT quiet_ms=%.3f worst_ratio=%.2f\n", quietMs, worstRatio);
  // Tearing Mesa's llvmpipe down at exit crashes; nothing is left to clean up.
  std::fflush(nullptr);
  std::quick_exit(0);
}
