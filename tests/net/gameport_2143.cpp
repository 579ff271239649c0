// A host and a client on the game's own port, as two machines would meet.
// Registered by extra.cmake under the port's resource lock.
#include "net/networkmanager.h"
#include "net/packets.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_port_lock.h"
#include "tests/support/loopback.h"
#include "tests/net/fake_network_owner.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nettest {
namespace {

TEST(GamePort, AHostAndAClientMeetOnPort2143) {
  testsupport::GamePortLock lock;
  ASSERT_TRUE(lock.isHeld());
  testsupport::CapturedStreams streams;
  FakeNetworkOwner host;
  FakeNetworkOwner guest;
  host.isServer = true;
  guest.isClient = true;
  {  // both managers close their sockets before the lock is let go
    NetworkManager hostManager(&host);
    NetworkManager guestManager(&guest);
    hostManager.update();
    ASSERT_TRUE(hostManager.isServerStarted()) << streams.out();
    EXPECT_EQ(hostManager.listeningPort(), NetworkManager::kGamePort);

    auto hello = std::make_unique<VersionPacket>();
    hello->set(0, 4);
    for (int round = 0; round < 2000 && host.received.empty(); ++round) {
      hostManager.update();
      guestManager.update();
      if (guestManager.isClientStarted() && hello) guest.table.enqueue(0, std::move(hello));
      testsupport::pause(1);
    }
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].second, fromHex("52 00000000 04000000"));
  }
}

}  // namespace
}  // namespace nettest
