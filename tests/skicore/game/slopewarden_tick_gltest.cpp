#include "net/networkowner.h"
#include "skicore/game/slopewarden.h"
#include "tests/skicore/game/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using NetworkGameTest = skicoretest::GameTest;

// The frame tick runs the connection table in every frame, in a network game
// or not, and the network manager reaches the queues and closes through the
// game object.
TEST_F(NetworkGameTest, TheFrameTickTimesOutASilentPeer) {
  startGame();
  game->connections.addConnection(1);
  NetworkOwner& owner = *game;
  for (int i = 0; i < 3; ++i) frame(5000);
  EXPECT_FALSE(owner.hasPendingPackets(0));

  frame(20);
  ASSERT_TRUE(owner.hasPendingPackets(0));
  EXPECT_EQ(owner.popPendingPacket(0), (MessageBlock{'Q', 0, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_FALSE(owner.hasScheduledClose());

  frame(20);
  ASSERT_TRUE(owner.hasScheduledClose());
  EXPECT_EQ(owner.popScheduledClose(), 0u);
  owner.onConnectionLost(0);
  EXPECT_FALSE(game->connections.hasConnections());
}

}  // namespace
