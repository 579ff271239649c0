// The host's pacing of what a client says of its racer: at most one of each
// kind a period per sender, the newest standing for those it replaced.
#include "skicore/game/relaypacer.h"

#include "net/packets.h"
#include "platform/clock.h"
#include "skicore/game/makepacket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Offers packets to one pacer and compares the bytes that come out, since the packets themselves
// change owner on the way.
class RelayPacerTest : public ::testing::Test {
 protected:
  // Time stands still unless a test advances it, so each period can be checked to the millisecond.
  void SetUp() override { platform::useTestClock(1000); }
  void TearDown() override { platform::useRealClock(); }

  static std::unique_ptr<Packet> finishTime(int32_t sender, double seconds) {
    return makePacket<FinishTimePacket>(sender, seconds);
  }
  static std::unique_ptr<Packet> speed(int32_t sender, float v) { return makePacket<SpeedPacket>(sender, v, 0.0f); }

  // What the pacer lets through now: the packet offered and what came due.
  std::vector<MessageBlock> offer(int32_t sender, std::unique_ptr<Packet> packet) {
    std::vector<MessageBlock> passed;
    // The packet is handed over to admit, which returns the one that may go now, or null when
    // nothing may.
    if (const std::unique_ptr<Packet> now = pacer.admit(sender, std::move(packet))) passed.push_back(now->getBuffer());
    return passed;
  }
  // Taking what is due also removes it: a second call at the same time finds nothing.
  std::vector<MessageBlock> due() {
    std::vector<MessageBlock> passed;
    for (const RelayPacer::Relay& relay : pacer.takeDue()) passed.push_back(relay.packet->getBuffer());
    return passed;
  }

  RelayPacer pacer;
};

TEST_F(RelayPacerTest, EachKindPassesOnceAPeriodAndTheNewestWaitsForTheNext) {
  // The number k makes each packet of a kind distinct, so the bytes show which one came through.
  const struct {
    const char* name;
    int periodMs;
    std::unique_ptr<Packet> (*make)(int32_t, int);
  } cases[] = {
      {"speed", 50, [](int32_t n, int k) { return makePacket<SpeedPacket>(n, static_cast<float>(k), 0.0f); }},
      {"directions", 200,
       [](int32_t n, int k) {
         return makePacket<DirectionPacket>(n, Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, static_cast<float>(k), 0.0f));
       }},
      {"position", 200, [](int32_t n, int k) { return makePacket<PositionPacket>(n, Vector3(static_cast<float>(k), 0, 0)); }},
      {"style points", 500, [](int32_t n, int k) { return makePacket<StylePointsPacket>(n, k); }},
      {"finish time", 50, [](int32_t n, int k) { return makePacket<FinishTimePacket>(n, 40.0 + k); }},
      {"jump", 50, [](int32_t n, int k) { return makePacket<JumpPacket>(n, 0.1f * static_cast<float>(k)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one pacer, so each has to start with nothing waiting and no period running.
    pacer.forgetAll();
    EXPECT_EQ(offer(2, c.make(2, 1)), std::vector<MessageBlock>{c.make(2, 1)->getBuffer()}) << "the first at once";
    EXPECT_TRUE(offer(2, c.make(2, 2)).empty());
    EXPECT_TRUE(offer(2, c.make(2, 3)).empty());
    // This packet passes at once and leaves nothing waiting, so what comes due below belongs to
    // sender 2 alone.
    EXPECT_TRUE(offer(3, c.make(3, 9)).size() == 1) << "another sender has a period of its own";
    // For speed the first packet passes at 1000, nothing is due at 1049, and at 1050 packet 3
    // comes out; packet 2 was replaced and is never sent.
    platform::advanceTestClock(c.periodMs - 1);
    EXPECT_TRUE(due().empty());
    platform::advanceTestClock(1);
    EXPECT_EQ(due(), std::vector<MessageBlock>{c.make(2, 3)->getBuffer()}) << "the newest, once its period is over";
    EXPECT_TRUE(due().empty());
    platform::advanceTestClock(c.periodMs);
    EXPECT_TRUE(due().empty()) << "nothing waits: the silence passes nothing";
    EXPECT_EQ(offer(2, c.make(2, 4)).size(), 1u) << "after a quiet period at once again";
  }
}

// The period counts from the packet that passed, not from the one that waits: 50.25 goes at 1000,
// its repeat and 51.0 are held at 1010, and 51.0 is due at 1050 after 40 ms.
TEST_F(RelayPacerTest, ANewTimeWaitsNoLongerThanASpeedMessageBehindARepeat) {
  EXPECT_EQ(offer(2, finishTime(2, 50.25)).size(), 1u);
  platform::advanceTestClock(10);
  EXPECT_TRUE(offer(2, finishTime(2, 50.25)).empty());
  EXPECT_TRUE(offer(2, finishTime(2, 51.0)).empty());
  platform::advanceTestClock(40);
  EXPECT_EQ(due(), std::vector<MessageBlock>{finishTime(2, 51.0)->getBuffer()});
}

// Readiness, collisions and looks are not state that a newer message may
// replace on its way.
TEST_F(RelayPacerTest, OtherLettersPassEveryTime) {
  // The clock does not move in this loop, so all ten packets pass within the same millisecond.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(offer(2, makePacket<ReadyPacket>(2, i % 2 == 0)).size(), 1u);
    EXPECT_EQ(offer(2, makePacket<CollisionPacket>(2, 3, 1)).size(), 1u);
  }
  EXPECT_TRUE(due().empty());
}

TEST_F(RelayPacerTest, WhatWaitsIsForgottenForItsSenderOrForAll) {
  offer(2, speed(2, 1.0f));
  offer(3, speed(3, 1.0f));
  offer(2, speed(2, 2.0f));
  offer(3, speed(3, 2.0f));
  // Forgetting a sender drops both its waiting packet and its running period: 5.0 passes at once,
  // and the 2.0 of sender 2 never comes due. Sender 3 keeps its own.
  pacer.forget(2);
  EXPECT_EQ(offer(2, speed(2, 5.0f)).size(), 1u) << "a forgotten sender starts afresh";
  platform::advanceTestClock(50);
  EXPECT_EQ(due(), std::vector<MessageBlock>{speed(3, 2.0f)->getBuffer()});
  offer(3, speed(3, 3.0f));
  pacer.forgetAll();
  // A whole period goes by first, so an empty result means the packet is gone and not merely
  // early.
  platform::advanceTestClock(50);
  EXPECT_TRUE(due().empty());
}

TEST_F(RelayPacerTest, ASenderPastTheGamesPlayersPassesNothing) {
  // Numbers outside the range are neither passed nor kept for later, which is why the clock moves
  // on before the last check.
  EXPECT_TRUE(offer(8, speed(8, 1.0f)).empty());
  EXPECT_TRUE(offer(-1, speed(-1, 1.0f)).empty());
  platform::advanceTestClock(50);
  EXPECT_TRUE(due().empty());
}

}  // namespace
