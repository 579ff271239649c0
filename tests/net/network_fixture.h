#pragma once
// A host and a guest network manager in one process, each with its own owner
// stand-in, pumped in turn on loopback. The host takes a port the kernel
// picks; every loop is bounded in rounds and so in time.
#include "net/networkmanager.h"
#include "net/packets.h"
#include "tests/support/captured_streams.h"
#include "tests/support/loopback.h"
#include "tests/net/fake_network_owner.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace nettest {

constexpr int kPumpRounds = 2000;  // about two seconds

template <typename P, typename... Fields>
std::unique_ptr<Packet> packet(int32_t playerNum, Fields... fields) {
  auto made = std::make_unique<P>();
  made->set(playerNum, fields...);
  return made;
}

// One message of each of the twenty classes, all under player number n.
inline std::vector<std::unique_ptr<Packet>> everyKindOfMessage(int32_t n) {
  const Color red(1.0f, 0.0f, 0.0f);
  std::vector<std::unique_ptr<Packet>> all;
  all.push_back(packet<SpeedPacket>(n, 12.5f, 90.0f));
  all.push_back(packet<PositionPacket>(n, Vector3(-10.0f, -200.5f, 300.25f)));
  all.push_back(packet<CollisionPacket>(n, 2, uint8_t{1}));
  all.push_back(packet<RaceStartPacket>(n, 1234567, 1.25f));
  all.push_back(packet<PlayerInfoPacket>(n, std::string("Anna"), 1, red, red, red, red, red, red));
  all.push_back(packet<PlayerNumPacket>(n));
  all.push_back(packet<AddPlayersPacket>(n, 3));
  all.push_back(packet<RemovePlayersPacket>(n, 1));
  all.push_back(packet<GameTypePacket>(n, 16));
  all.push_back(packet<StylePointsPacket>(n, 2500));
  all.push_back(packet<FinishTimePacket>(n, 83.25));
  all.push_back(packet<JumpPacket>(n, 7.5f));
  all.push_back(packet<TimeOfDayPacket>(n, 2048));
  all.push_back(packet<ReadyPacket>(n, true));
  all.push_back(packet<ErrorPacket>(n, 4));
  all.push_back(packet<VersionPacket>(n, 4));
  all.push_back(packet<KeepAlivePacket>(n));
  all.push_back(packet<BackToLobbyPacket>(n));
  all.push_back(packet<NotReadyPacket>(n));
  all.push_back(packet<DirectionPacket>(n, Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f)));
  return all;
}

// Queues every packet to connection id n of owner; returns their bytes.
inline std::vector<MessageBlock> queueAll(FakeNetworkOwner& owner, int32_t n,
                                          std::vector<std::unique_ptr<Packet>> packets) {
  std::vector<MessageBlock> bytes;
  for (auto& p : packets) {
    bytes.push_back(p->getBuffer());
    owner.table.enqueue(n, std::move(p));
  }
  return bytes;
}

inline MessageBlock joined(std::initializer_list<MessageBlock> parts) {
  MessageBlock all;
  for (const MessageBlock& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline std::vector<MessageBlock> messagesOf(const std::vector<std::pair<unsigned, MessageBlock>>& received) {
  std::vector<MessageBlock> messages;
  for (const auto& entry : received) messages.push_back(entry.second);
  return messages;
}

class NetworkTest : public ::testing::Test {
 protected:
  // Pumps the host, and the guest once there is one, until done says so.
  bool pumpUntil(const std::function<bool()>& done, int rounds = kPumpRounds) {
    for (int round = 0; round < rounds; ++round) {
      hostManager.update();
      if (guestManager) guestManager->update();
      if (done()) return true;
      testsupport::pause(1);
    }
    return false;
  }

  void startHost() {
    host.isServer = true;
    hostManager.update();
    port = hostManager.listeningPort();
    ASSERT_TRUE(hostManager.isServerStarted());
    ASSERT_NE(port, 0);
  }

  void joinHost() {
    guestManager = std::make_unique<NetworkManager>(&guest, port);
    guest.isClient = true;
    const unsigned before = hostManager.connectionCount();
    ASSERT_TRUE(pumpUntil([&] { return guestManager->isClientStarted() && hostManager.connectionCount() > before; }));
  }

  // A raw peer connected to the host and accepted by it.
  platform::Socket connectPeer() {
    const unsigned before = hostManager.connectionCount();
    platform::Socket peer = testsupport::connectToLoopback(port);
    EXPECT_TRUE(peer.isOpen());
    EXPECT_TRUE(pumpUntil([&] { return hostManager.connectionCount() > before; }));
    return peer;
  }

  // First, so that it also hears the managers' last words.
  testsupport::CapturedStreams streams;
  FakeNetworkOwner host;
  FakeNetworkOwner guest;
  NetworkManager hostManager{&host, 0};
  std::unique_ptr<NetworkManager> guestManager;
  uint16_t port = 0;
};

}  // namespace nettest
