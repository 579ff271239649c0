// The network manager against floods: of messages on one connection, which
// may cost the game only a bounded share of each frame and no unbounded
// memory, and of connects, which must not lock out the peers among them.
#include "net/networkmanager.h"
#include "tests/net/network_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace nettest {
namespace {

MessageBlock stylePoints(int32_t score) {
  MessageBlock message = fromHex("4C 01000000 00000000");
  for (int i = 0; i < 4; ++i) message[5 + i] = static_cast<uint8_t>(score >> (8 * i));
  return message;
}

class FloodTest : public NetworkTest {};

// Fewer bytes than one receive takes, so they all arrive in the first update.
TEST_F(FloodTest, AFloodingConnectionIsHandedOnByTheFrameBudgetAndNothingIsLost) {
  startHost();
  platform::Socket flooder = connectPeer();
  platform::Socket quiet = connectPeer();
  constexpr int32_t kCount = 2 * NetworkManager::kMessagesPerFrame + 88;
  std::vector<MessageBlock> sent;
  MessageBlock stream;
  for (int32_t score = 1; score <= kCount; ++score) {
    sent.push_back(stylePoints(score));
    stream.insert(stream.end(), sent.back().begin(), sent.back().end());
  }
  ASSERT_TRUE(testsupport::sendAll(flooder, stream));
  ASSERT_TRUE(testsupport::sendAll(quiet, fromHex("53 02000000")));
  testsupport::pause(20);

  hostManager.update();
  EXPECT_EQ(host.messagesFrom(0).size(), NetworkManager::kMessagesPerFrame);
  EXPECT_EQ(host.messagesFrom(1), std::vector<MessageBlock>{fromHex("53 02000000")}) << "the other one waits for nothing";
  hostManager.update();
  EXPECT_EQ(host.messagesFrom(0).size(), 2 * NetworkManager::kMessagesPerFrame);
  hostManager.update();
  EXPECT_EQ(host.messagesFrom(0), sent);
  EXPECT_TRUE(host.lostConnections.empty());
}

// Keep-alives, the shortest messages: the budget takes the least of each receive.
TEST_F(FloodTest, APeerThatSendsFasterThanTheGameTakesIsClosedPastTheCap) {
  startHost();
  platform::Socket flooder = connectPeer();
  MessageBlock chunk;
  for (int i = 0; i < 20000; ++i) chunk.insert(chunk.end(), {'S', 1, 0, 0, 0});
  for (int round = 0; round < kPumpRounds && host.lostConnections.empty(); ++round) {
    testsupport::waitFor(flooder, false, true, 1);
    platform::sendSome(flooder, chunk.data(), chunk.size());
    hostManager.update();
  }
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{0});
  EXPECT_NE(streams.out().find("Receive queue full\nClosing socket\n"), std::string::npos);
}

TEST_F(FloodTest, EveryConnectWaitingIsAcceptedInOnePoll) {
  startHost();
  constexpr unsigned kConnects = 40;
  std::vector<platform::Socket> peers(kConnects);
  for (platform::Socket& peer : peers) {
    int error = 0;
    ASSERT_NE(platform::beginConnect("127.0.0.1", port, peer, error), platform::ConnectState::failed);
  }
  for (platform::Socket& peer : peers) {
    int error = 0;
    for (int i = 0; i < 200 && platform::checkConnect(peer, error) == platform::ConnectState::pending; ++i)
      testsupport::pause(1);
    ASSERT_EQ(platform::checkConnect(peer, error), platform::ConnectState::connected);
  }
  hostManager.update();
  EXPECT_EQ(hostManager.connectionCount(), kConnects);
  EXPECT_EQ(host.createPlayerCalls, static_cast<int>(kConnects));
}

}  // namespace
}  // namespace nettest
