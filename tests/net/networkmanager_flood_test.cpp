// The network manager against floods: of messages on one connection, which
// may cost the game only a bounded share of each frame and no unbounded
// memory, and of connects, which must not lock out the peers among them.
#include "net/networkmanager.h"
#include "platform/clock.h"
#include "tests/net/network_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nettest {
namespace {

MessageBlock stylePoints(int32_t score) {
  MessageBlock message = fromHex("4C 01000000 00000000");
  for (int i = 0; i < 4; ++i) message[5 + i] = static_cast<uint8_t>(score >> (8 * i));
  return message;
}

class FloodTest : public NetworkTest {};

// On the test clock, which stands still unless the test moves it.
class HeldBackLinesTest : public NetworkTest {
 protected:
  void SetUp() override { platform::useTestClock(1000); }
  void TearDown() override { platform::useRealClock(); }

  std::size_t countOf(const std::string& text) const { return testsupport::countOf(streams.out(), text); }
};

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

// Each race start or return to the lobby builds or frees a course: a frame
// takes one, and what follows it waits for the next frame, in order.
TEST_F(FloodTest, AChangeOfSceneIsTheLastMessageAConnectionHandsOverInAFrame) {
  startHost();
  platform::Socket peer = connectPeer();
  const MessageBlock raceStart = fromHex("44 00000000 07000000 0000003F");
  const MessageBlock backToLobby = fromHex("54 00000000");
  const MessageBlock keepAlive = fromHex("53 00000000");
  MessageBlock stream;
  for (const MessageBlock* m : {&keepAlive, &raceStart, &backToLobby, &keepAlive, &raceStart})
    stream.insert(stream.end(), m->begin(), m->end());
  ASSERT_TRUE(testsupport::sendAll(peer, stream));
  testsupport::pause(20);

  const std::vector<std::vector<MessageBlock>> perFrame = {
      {keepAlive, raceStart}, {backToLobby}, {keepAlive, raceStart}};
  std::vector<MessageBlock> handed;
  for (const auto& frame : perFrame) {
    hostManager.update();
    handed.insert(handed.end(), frame.begin(), frame.end());
    EXPECT_EQ(host.messagesFrom(0), handed);
  }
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

// Connects that have gone through on the peer's side and wait to be accepted.
std::vector<platform::Socket> connectsWaiting(uint16_t port, unsigned count) {
  std::vector<platform::Socket> peers(count);
  for (platform::Socket& peer : peers) {
    int error = 0;
    platform::beginConnect("127.0.0.1", port, peer, error);
  }
  for (platform::Socket& peer : peers) {
    int error = 0;
    for (int i = 0; i < 200 && platform::checkConnect(peer, error) == platform::ConnectState::pending; ++i)
      testsupport::pause(1);
  }
  return peers;
}

// Far more connects wait than the game has places, with the honest joiner
// behind them all and more of the flood coming every frame. A poll takes what
// the game has room for and a few more; the joiner is in within fifty frames.
TEST_F(FloodTest, AConnectFloodIsTakenAsTheGameHasRoomAndAnHonestJoinerGetsIn) {
  host.places = 7;
  startHost();
  std::vector<platform::Socket> flood = connectsWaiting(port, 150);
  platform::Socket joiner = testsupport::connectToLoopback(port);
  ASSERT_TRUE(joiner.isOpen());
  const MessageBlock hello = stylePoints(4242);
  ASSERT_TRUE(testsupport::sendAll(joiner, hello));

  hostManager.update();
  EXPECT_EQ(hostManager.connectionCount(), host.places + NetworkManager::kAcceptMargin)
      << "the rest waits for later polls";

  // The flood's peers give up, as a flood's do, and new ones follow.
  for (platform::Socket& peer : flood) peer.close();
  bool isJoinerIn = false;
  for (int frame = 0; frame < 50 && !isJoinerIn; ++frame) {
    for (platform::Socket& peer : connectsWaiting(port, 3)) peer.close();
    hostManager.update();
    for (const auto& [connection, message] : host.received) isJoinerIn |= message == hello;
  }
  EXPECT_TRUE(isJoinerIn);
}

// Connects in a stream, each closed again by its peer: every one passes the
// same lines, which the console shows at most once a second.
TEST_F(HeldBackLinesTest, TheLinesOfAStreamOfConnectionsAreHeldBackHostWide) {
  startHost();
  constexpr unsigned kConnects = 20;
  for (unsigned i = 0; i < kConnects; ++i) {
    platform::Socket peer = connectPeer();
    peer.close();
    ASSERT_TRUE(pumpUntil([&] { return hostManager.connectionCount() == 0; }));
  }
  EXPECT_EQ(countOf("Accepted socket\n"), 1u);
  EXPECT_EQ(countOf("Closing socket\n"), 1u);
  platform::advanceTestClock(PeerLog::kQuietMs);
  hostManager.update();
  EXPECT_EQ(countOf("held back 19 more \"Accepted socket\" lines\n"), 1u);
  EXPECT_EQ(countOf("held back 19 more \"Closing socket\" lines\n"), 1u);
}

}  // namespace
}  // namespace nettest
