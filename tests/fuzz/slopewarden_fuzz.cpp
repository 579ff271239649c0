// Decoded messages fed to the game object, as host and as client, in the
// lobby and in a race. Byte 0 picks the situation; the rest is a received
// stream, cut by the length table. A byte that starts no message chooses the
// connection the following messages arrive on (one past the last is a
// connection the game does not know). After every message, and after the
// closes it asked for, the per-player lists have one length, there are one
// to eight players with the local one first, the viewed player and the gate
// index are in range, and the connection table matches the connections.
#include "net/packetsizes.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/game/network_fixture.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SNOWVALE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNOWVALE_LEAK_CHECK 1
#endif
#endif
#ifdef SNOWVALE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Enough for every exchange of a lobby and a race, few enough to stay fast.
constexpr int kMaxMessages = 200;
constexpr int kSituations = 5;

class FuzzedGame : public skicoretest::NetworkGameTest {
 public:
  void TestBody() override {}

  void run(const uint8_t* data, std::size_t size) {
    SetUp();
    enter(data[0] % kSituations);
    const PacketSizes sizes;
    unsigned connection = 0;
    int handled = 0;
    for (std::size_t at = 1; at < size && handled < kMaxMessages;) {
      const std::size_t length = sizes.messageLength(static_cast<char>(data[at]));
      if (length == 0) {
        connection = data[at++] % (game->connections.count() + 1);
        continue;
      }
      if (size - at < length + 1) break;
      handle(MessageBlock(data + at, data + at + length + 1), connection);
      at += length + 1;
      ++handled;
    }
    frame(16);
    FUZZ_CHECK(invariantsHold());
    TearDown();
  }

 private:
  void enter(int situation) {
    switch (situation) {
      case 0: hostWithTwoClients(false); break;
      case 1: hostWithTwoClients(true); break;
      case 2: becomeClient(0, 4); break;
      case 3: becomeClient(2, 4); break;
      default:
        becomeClient(2, 4);
        startClientRace();
        break;
    }
  }

  void handle(const MessageBlock& block, unsigned connection) {
    testsupport::CapturedStreams quiet;
    game->handleMessage(block, connection);
    FUZZ_CHECK(invariantsHold());
    game->connections.tick(0.02f, game->isNetworkServer());
    carryOutCloses();
    FUZZ_CHECK(invariantsHold());
    // The host's lobby takes a new client whenever it has room, as its listener does.
    if (game->isNetworkServer() && (game->flags & flagLobby) && game->players.size() < 3) accept();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const bool hasWindow = [] {
    testsupport::openGlWindow();
#ifdef SNOWVALE_LEAK_CHECK
    // Our objects are checked at exit before the driver, whose allocations
    // are suppressed by name, unloads and leaves them nameless.
    std::atexit([] { __lsan_do_leak_check(); });
#endif
    return true;
  }();
  (void)hasWindow;
  FuzzedGame().run(data, size);
  return 0;
}
