// The network manager against peers that read slowly, reset, stop reading,
// are refused or come once too often, and peers that must hear why they were
// closed.
#include "net/networkmanager.h"
#include "tests/net/network_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nettest {
namespace {

const Color kBlue(0.0f, 0.0f, 1.0f);

std::unique_ptr<Packet> playerInfo(int32_t n, int i) {
  return packet<PlayerInfoPacket>(n, "Spieler " + std::to_string(i), i % 2, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue);
}

struct Ending {
  MessageBlock bytes;
  platform::TransferStatus last = platform::TransferStatus::wouldBlock;
};

class PeersTest : public NetworkTest {
 protected:
  // Everything the peer gets until its stream ends, while the host goes on
  // with its frames.
  Ending readToEnd(const platform::Socket& peer) {
    Ending ending;
    uint8_t buffer[4096];
    for (int round = 0; round < kPumpRounds; ++round) {
      hostManager.update();
      if (!testsupport::waitFor(peer, true, false, 1)) continue;
      const platform::Transfer t = platform::receiveSome(peer, buffer, sizeof buffer);
      ending.last = t.status;
      if (t.status != platform::TransferStatus::done) break;
      ending.bytes.insert(ending.bytes.end(), buffer, buffer + t.bytes);
    }
    return ending;
  }
};

// A third of a megabyte through small kernel buffers on both sides, read a
// little at a time: the host's sends go out in parts, and every byte must
// still arrive in order.
TEST_F(PeersTest, ASlowReaderWithASmallBufferGetsEveryMessageIntact) {
  startHost();
  platform::Socket peer = connectPeer();
  const int hostSide = testsupport::otherEnd(peer);
  ASSERT_GE(hostSide, 0);
  testsupport::shrinkBuffers(hostSide, 4096, 4096);
  testsupport::shrinkBuffers(peer.descriptor(), 4096, 16384);
  std::vector<std::unique_ptr<Packet>> infos;
  for (int i = 0; i < 3000; ++i) infos.push_back(playerInfo(i % 8, i));
  const std::vector<MessageBlock> queued = queueAll(host, 1, std::move(infos));
  MessageBlock expected;
  for (const MessageBlock& message : queued) expected.insert(expected.end(), message.begin(), message.end());

  MessageBlock received;
  uint8_t buffer[4096];
  for (int round = 0; round < 5000 && received.size() < expected.size(); ++round) {
    hostManager.update();
    if (!testsupport::waitFor(peer, true, false, 1)) continue;
    const platform::Transfer t = platform::receiveSome(peer, buffer, sizeof buffer);
    ASSERT_EQ(t.status, platform::TransferStatus::done);
    received.insert(received.end(), buffer, buffer + t.bytes);
  }
  EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size() << " bytes";
  EXPECT_TRUE(host.lostConnections.empty());
}

TEST_F(PeersTest, AResetPeerIsClosedAndTheOthersGoOn) {
  startHost();
  joinHost();
  platform::Socket peer = connectPeer();
  testsupport::resetOnClose(peer);
  peer.close();
  ASSERT_TRUE(pumpUntil([&] {
    host.table.enqueue(ConnectionTable::kBroadcast, packet<KeepAlivePacket>(0));
    return !host.lostConnections.empty();
  }));
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{1});
  const std::string out = streams.out();
  EXPECT_TRUE(out.find("Winsock: Receive failed with error\n") != std::string::npos ||
              out.find("Send failed with error\n") != std::string::npos);
  const std::size_t heard = guest.received.size();
  ASSERT_TRUE(pumpUntil([&] {
    host.table.enqueue(ConnectionTable::kBroadcast, packet<KeepAlivePacket>(0));
    return guest.received.size() > heard + 2;
  }));
}

// The refusal neither leaks the socket nor ends the poll: the guest's message
// of the same moment arrives in the same update.
TEST_F(PeersTest, ARefusedConnectionIsClosedAndThePollGoesOn) {
  startHost();
  joinHost();
  host.acceptsConnections = false;
  platform::Socket refused = testsupport::connectToLoopback(port);
  ASSERT_TRUE(refused.isOpen());
  guest.table.enqueue(0, packet<ReadyPacket>(1, true));
  guestManager->update();
  testsupport::pause(20);
  hostManager.update();
  EXPECT_EQ(host.createPlayerCalls, 2);
  EXPECT_EQ(messagesOf(host.received), std::vector<MessageBlock>{fromHex("50 01000000 01 000000")});
  EXPECT_EQ(hostManager.connectionCount(), 1u);
  EXPECT_EQ(readToEnd(refused).last, platform::TransferStatus::peerClosed);
}

TEST_F(PeersTest, TheSixtyFifthConnectionIsClosedAtOnce) {
  startHost();
  std::vector<platform::Socket> peers;
  for (unsigned i = 0; i < NetworkManager::kMaxConnections; ++i) peers.push_back(connectPeer());
  ASSERT_EQ(hostManager.connectionCount(), NetworkManager::kMaxConnections);
  platform::Socket extra = testsupport::connectToLoopback(port);
  ASSERT_TRUE(pumpUntil([&] { return streams.out().find("Too many connections") != std::string::npos; }));
  EXPECT_EQ(readToEnd(extra).last, platform::TransferStatus::peerClosed);
  EXPECT_EQ(host.createPlayerCalls, static_cast<int>(NetworkManager::kMaxConnections));
  EXPECT_EQ(hostManager.connectionCount(), NetworkManager::kMaxConnections);
}

TEST_F(PeersTest, APeerThatStopsReadingIsClosedPastTheCap) {
  startHost();
  platform::Socket peer = connectPeer();
  testsupport::shrinkBuffers(peer.descriptor(), 4096, 2048);
  for (int round = 0; round < 50 && host.lostConnections.empty(); ++round) {
    for (int i = 0; i < 2000; ++i) host.table.enqueue(1, playerInfo(1, i));
    hostManager.update();
  }
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{0});
  EXPECT_NE(streams.out().find("Send queue full\nClosing socket\n"), std::string::npos);
}

// Both peers have sent more than the host has read: a plain close over that
// unread input would reset the connection, and the reason could be lost.
TEST_F(PeersTest, FarewellsReachThePeerBeforeTheClose) {
  startHost();
  platform::Socket kicked = connectPeer();
  platform::Socket turnedAway = connectPeer();
  MessageBlock chatter;
  for (int i = 0; i < 10000; ++i) chatter.insert(chatter.end(), {'S', 1, 0, 0, 0});
  ASSERT_TRUE(testsupport::sendAll(kicked, chatter));
  ASSERT_TRUE(testsupport::sendAll(turnedAway, chatter));

  host.table.enqueue(1, packet<ErrorPacket>(0, 3));
  host.table.scheduleClose(1);
  host.table.enqueue(2, packet<ErrorPacket>(0, 4));
  host.table.closeAfterFlush(2);
  for (int round = 0; round < kPumpRounds && host.lostConnections.size() < 2; ++round) {
    hostManager.update();
    host.table.tick(0.016f, true);
    testsupport::pause(1);
  }
  ASSERT_EQ(host.lostConnections.size(), 2u);

  const Ending kick = readToEnd(kicked);
  EXPECT_EQ(kick.bytes, fromHex("51 00000000 03000000"));
  EXPECT_EQ(kick.last, platform::TransferStatus::peerClosed);
  const Ending full = readToEnd(turnedAway);
  EXPECT_EQ(full.bytes, fromHex("51 00000000 04000000"));
  EXPECT_EQ(full.last, platform::TransferStatus::peerClosed);
}

}  // namespace
}  // namespace nettest
