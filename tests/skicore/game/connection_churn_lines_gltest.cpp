// The host's console under a stream of new connections: a new connection may
// not print afresh what the ones before it printed, or 20 s of them bury the
// console in lines.
#include "skicore/game/networkgame.h"
#include "tests/skicore/game/churning_peers.h"
#include "tests/skicore/game/loopback_fixture.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace skicoretest {
namespace {

constexpr int kFrameMs = 20;
constexpr int kFrames = 1000;  // 20 s
constexpr std::size_t kMostLines = 2000;
// About twice what the host takes in a frame (its free places and four to
// turn away), and far more than its lobby has places.
constexpr int kConnectsPerFrame = 20;
constexpr int kChurnConnections = 515;

struct Stream {
  const char* name;
  std::function<std::unique_ptr<ChurningPeers>(uint16_t port)> peers;
  // Signs that the peers reached the host: a line it printed about them, and
  // the most players its lobby held at once.
  const char* line;
  std::size_t mostPlayers;
};

const Stream kStreams[] = {
    {"connect flood", [](uint16_t port) { return std::make_unique<ConnectFlood>(port, kConnectsPerFrame); },
     "Loesche Spieler \"\"\n", networkgame::kMaxPlayers},
    {"bad-message churn",
     [](uint16_t port) { return std::make_unique<BadMessageChurn>(port, kChurnConnections, kFrames); },
     "refused F: colour not finite\n", 3},
};

void PrintTo(const Stream& stream, std::ostream* out) { *out << stream.name; }

class ConnectionChurnLines : public LoopbackTest, public ::testing::WithParamInterface<Stream> {};

TEST_P(ConnectionChurnLines, TwentySecondsOfItPrintFewLines) {
  hostOnAnyPort();
  game->flags = (game->flags & ~static_cast<uint32_t>(flagFreestyle)) | flagDownhill;
  const std::unique_ptr<ChurningPeers> peers = GetParam().peers(manager->listeningPort());
  std::size_t mostPlayers = 0;
  testsupport::CapturedStreams console;
  for (int i = 0; i < kFrames; ++i) {
    peers->step();
    manager->update();
    platform::advanceTestClock(kFrameMs);
    game->tick();
    mostPlayers = std::max(mostPlayers, game->players.size());
  }
  const std::string all = console.out() + console.log() + console.err();
  const std::size_t lines = console.lineCount();
  RecordProperty("console_lines", static_cast<int>(lines));
  EXPECT_NE(all.find(GetParam().line), std::string::npos) << all.substr(0, 2000);
  EXPECT_GE(mostPlayers, GetParam().mostPlayers);
  EXPECT_LT(lines, kMostLines) << "the first lines:\n" << all.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Streams, ConnectionChurnLines, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<Stream>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace skicoretest
