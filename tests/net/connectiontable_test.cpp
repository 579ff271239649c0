/*
 * Drives ConnectionTable without sockets: the tests add connections by id, queue packets, advance
 * time with tick and play the network manager by emptying queues and carrying out closes.
 * Connections are addressed by id when queueing, renaming or asking for a close, but by index when
 * popping or removing, and removal shifts later indices down. A timed-out connection gets a
 * farewell, and a later tick schedules its close once its queue is empty or a bounded wait is
 * over. The order of tick, drain and close is therefore part of what each test checks.
 */
#include "net/connectiontable.h"
#include "net/packets.h"
#include "tests/support/captured_streams.h"
#include "tests/net/hex_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using nettest::fromHex;

// The same layout as the ErrorPacket in the last test: one byte 51, then two little-endian 32-bit
// numbers, here 0 and 5.
const MessageBlock kTimeOutFarewell = fromHex("51 00000000 05000000");

std::unique_ptr<Packet> keepAlive(int32_t playerNum) {
  auto packet = std::make_unique<KeepAlivePacket>();
  packet->set(playerNum);
  return packet;
}

// Emptying a queue stands in for sending it, which is what lets a waiting connection close at the
// next tick.
std::vector<MessageBlock> drain(ConnectionTable& table, unsigned index) {
  std::vector<MessageBlock> sent;
  while (table.hasPackets(index)) sent.push_back(table.popPacket(index));
  return sent;
}

// What the network manager does at its update: close each connection asked
// for, and tell the table. Returns the ids closed, in order.
std::vector<int32_t> carryOutCloses(ConnectionTable& table) {
  std::vector<int32_t> closed;
  while (table.hasScheduledClose()) closed.push_back(table.removeConnection(table.popScheduledClose()));
  return closed;
}

class ConnectionTableTest : public ::testing::Test {
 protected:
  void connect(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) table.addConnection(id);
  }
  // Captures only this one call and appends its output to log, so a test can check the messages of
  // all its ticks together.
  void tick(float dt, bool isServer = true) {
    testsupport::CapturedStreams streams;
    table.tick(dt, isServer);
    log += streams.log();
  }

  ConnectionTable table;
  std::string log;
};

TEST(MapPlayerNum, SwapsZeroAndTheOwnNumberAndNothingElse) {
  ConnectionTable table;
  for (int32_t n = 0; n <= 9; ++n) EXPECT_EQ(table.mapPlayerNum(n), n) << "host, " << n;
  table.setOwnNum(3);
  const int32_t expected[] = {3, 1, 2, 0, 4, 5, 6, 7, 8, 9};
  for (int32_t n = 0; n <= 9; ++n) {
    EXPECT_EQ(table.mapPlayerNum(n), expected[n]) << "client 3, " << n;
    // A swap undoes itself, so one function maps in both directions.
    EXPECT_EQ(table.mapPlayerNum(table.mapPlayerNum(n)), n);
  }
}

TEST_F(ConnectionTableTest, AClientQueuesForTheHostUnderItsOwnNumber) {
  connect({3});
  table.setOwnNum(3);
  // On client 3, number 0 maps to 3 and so finds the connection held under id 3. The number inside
  // the packet is not mapped.
  table.enqueue(0, keepAlive(3));
  EXPECT_EQ(drain(table, 0), std::vector<MessageBlock>{fromHex("53 03000000")});
}

TEST_F(ConnectionTableTest, BroadcastCopiesToEveryConnectionAndNoMatchDrops) {
  // With no connection yet, the broadcast is dropped and not kept for those who join later.
  table.enqueue(ConnectionTable::kBroadcast, keepAlive(0));
  connect({1, 2, 3});
  table.enqueue(7, keepAlive(7));
  table.enqueue(0, keepAlive(0));
  for (unsigned i = 0; i < 3; ++i) EXPECT_FALSE(table.hasPackets(i));

  table.enqueue(ConnectionTable::kBroadcast, keepAlive(5));
  table.enqueue(2, keepAlive(2));
  EXPECT_EQ(drain(table, 0), std::vector<MessageBlock>{fromHex("53 05000000")});
  EXPECT_EQ(drain(table, 1), (std::vector<MessageBlock>{fromHex("53 05000000"), fromHex("53 02000000")}));
  EXPECT_EQ(drain(table, 2), std::vector<MessageBlock>{fromHex("53 05000000")});
  EXPECT_TRUE(table.popPacket(0).empty());
  EXPECT_FALSE(table.hasPackets(3));
  EXPECT_TRUE(table.popPacket(3).empty());
}

TEST_F(ConnectionTableTest, RemovingTheMiddleKeepsIdTimerAndQueueTogether) {
  connect({1, 2, 3});
  tick(10.0f);
  table.resetIdleTimer(3);
  table.enqueue(3, keepAlive(30));
  // Takes an index and returns the id that was there, 2. Id 3 moves from index 1 + 1 to index 1,
  // and its idle time and queue must move with it.
  EXPECT_EQ(table.removeConnection(1), 2);
  EXPECT_EQ(table.count(), 2u);
  EXPECT_EQ(table.indexOf(3), 1u);
  EXPECT_FALSE(table.contains(2));
  EXPECT_EQ(drain(table, 1), std::vector<MessageBlock>{fromHex("53 1E000000")});
  tick(5.5f);  // id 1 at 15.5 s, id 3 at 5.5 s
  EXPECT_EQ(drain(table, 0), std::vector<MessageBlock>{kTimeOutFarewell});
  EXPECT_FALSE(table.hasPackets(1));
  EXPECT_EQ(table.removeConnection(2), -1);
}

TEST_F(ConnectionTableTest, ASilentPeerGetsOneFarewellAndClosesOnceItHasGoneOut) {
  connect({4});
  tick(10.0f);
  // The limit has to be exceeded: 10 + 5 is exactly 15 in floats, and the next 0.001 s tips it
  // over.
  tick(5.0f);  // exactly 15 s: not yet
  EXPECT_FALSE(table.hasPackets(0));
  EXPECT_EQ(log, "");

  tick(0.001f);
  EXPECT_EQ(log, "Connection timed out! Socket: 0 // PlayerNum: 4\n");
  EXPECT_FALSE(table.isLost());
  EXPECT_FALSE(table.hasScheduledClose());
  // The farewell is still queued during this tick, so no close is scheduled. Draining alone
  // schedules none either; the tick after it finds the queue empty.
  tick(1.0f);
  EXPECT_EQ(drain(table, 0), std::vector<MessageBlock>{kTimeOutFarewell});  // once only
  EXPECT_FALSE(table.hasScheduledClose());

  tick(0.016f);
  EXPECT_EQ(carryOutCloses(table), std::vector<int32_t>{4});
}

TEST_F(ConnectionTableTest, AClientThatLosesTheHostIsLostUntilTheNextConnection) {
  connect({0});
  tick(16.0f, false);
  EXPECT_TRUE(table.isLost());
  table.addConnection(0);
  EXPECT_FALSE(table.isLost());
}

// Closing the first of two shifts the second down; a close that named an
// index would then close a healthy connection, or one past the end.
TEST_F(ConnectionTableTest, TwoTimeOutsInOneFrameCloseExactlyThoseTwo) {
  connect({1, 2, 3, 4});
  tick(10.0f);
  table.resetIdleTimer(1);
  table.resetIdleTimer(4);
  // Ids 2 and 3 reach 16 s, while 1 and 4 were reset and stand at 6 s. Closing id 2 at index 1
  // moves id 3 from index 2 to 1, where its own close must still find it.
  tick(6.0f);
  EXPECT_EQ(log,
            "Connection timed out! Socket: 1 // PlayerNum: 2\n"
            "Connection timed out! Socket: 2 // PlayerNum: 3\n");
  drain(table, 1);
  drain(table, 2);
  tick(0.016f);
  EXPECT_EQ(carryOutCloses(table), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(table.contains(1));
  EXPECT_TRUE(table.contains(4));
}

TEST_F(ConnectionTableTest, CloseRequestsFollowTheirConnectionThroughRenumbering) {
  connect({1, 2, 3});
  table.scheduleClose(3);
  table.closeAfterFlush(2);
  table.enqueue(2, keepAlive(2));
  table.removeConnection(0);  // the peer of 1 went first
  // Renaming 2 to 1 before 3 to 2 keeps the ids distinct at each step. The immediate close asked
  // for 3 now belongs to id 2, and the one waiting for its queue belongs to id 1.
  table.renameId(2, 1);
  table.renameId(3, 2);
  EXPECT_EQ(carryOutCloses(table), std::vector<int32_t>{2});
  drain(table, 0);
  tick(0.016f);
  EXPECT_EQ(carryOutCloses(table), std::vector<int32_t>{1});
  EXPECT_FALSE(table.hasConnections());
}

TEST_F(ConnectionTableTest, ACloseForAConnectionThatWentFirstIsDropped) {
  connect({1, 2});
  table.scheduleClose(1);
  table.scheduleClose(1);
  table.removeConnection(0);
  EXPECT_FALSE(table.hasScheduledClose());
  // The 0 returned when nothing is scheduled is also a valid index, here that of the healthy
  // connection 2, so hasScheduledClose must be asked first.
  EXPECT_EQ(table.popScheduledClose(), 0u);
  EXPECT_TRUE(table.contains(2));
}

TEST_F(ConnectionTableTest, CloseAllClosesEveryConnection) {
  connect({1, 2, 3});
  table.scheduleCloseAll();
  EXPECT_EQ(carryOutCloses(table), (std::vector<int32_t>{1, 2, 3}));
}

// After a finish every frame queues state to everybody, and the other
// players' messages are relayed to each client by number, before the tick;
// the timed-out peer must still see its queue empty once.
TEST_F(ConnectionTableTest, NothingIsQueuedForAConnectionWaitingForItsFarewell) {
  connect({1, 2});
  tick(14.0f);
  table.resetIdleTimer(2);
  for (int frame = 0; frame < 3; ++frame) {
    table.enqueue(ConnectionTable::kBroadcast, keepAlive(0));
    table.enqueue(1, keepAlive(2));
    // The first tick brings id 1 to 15.5 s and adds its farewell behind the packets already
    // queued. In the next frame both enqueues must skip it, or this tick would never find its
    // queue empty.
    tick(1.5f);
    drain(table, 0);
    if (table.count() > 1) drain(table, 1);
    for (int32_t id : carryOutCloses(table)) EXPECT_EQ(id, 1);
  }
  EXPECT_FALSE(table.contains(1));
  EXPECT_TRUE(table.contains(2));
}

// Nobody drains the queue here: the peer reads nothing. A tick of many
// seconds in which the peer times out does not count as its wait.
TEST_F(ConnectionTableTest, AFarewellThatCannotLeaveClosesItsConnectionAfterABoundedWait) {
  connect({1});
  tick(15.5f);
  EXPECT_EQ(log, "Connection timed out! Socket: 0 // PlayerNum: 1\n");
  float waited = 0.0f;
  // The limit of 10 s ends the loop even if no close is scheduled. Time is counted in steps of 0.1
  // s, so the tolerance below allows one step and some rounding.
  for (; waited < 10.0f && !table.hasScheduledClose(); waited += 0.1f) tick(0.1f);
  EXPECT_NEAR(waited, ConnectionTable::kFarewellWait, 0.15f);
  EXPECT_EQ(carryOutCloses(table), std::vector<int32_t>{1});
}

TEST_F(ConnectionTableTest, CloseAfterFlushWaitsForTheQueue) {
  connect({9});
  auto refusal = std::make_unique<ErrorPacket>();
  refusal->set(0, 4);
  table.enqueue(9, std::move(refusal));
  table.closeAfterFlush(9);
  tick(0.016f);
  EXPECT_FALSE(table.hasScheduledClose());
  EXPECT_EQ(drain(table, 0), std::vector<MessageBlock>{fromHex("51 00000000 04000000")});
  tick(0.016f);
  EXPECT_EQ(carryOutCloses(table), std::vector<int32_t>{9});
}

}  // namespace
