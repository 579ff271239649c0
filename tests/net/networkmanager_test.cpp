/*
 * Runs a host and a guest manager, and in some tests raw sockets, through joining, exchanging
 * messages, leaving, failed connects and repeated hosting. A test sets flags and queues packets on
 * the fake owners, calls update, then reads what the owners recorded and what was printed. Nothing
 * moves between updates, so how often and in which order the managers are updated is part of each
 * test. Two numberings meet here: the host's table knows its first client as 1, while received
 * messages, losses and scheduled closes use the raw index, which starts at 0.
 */
#include "platform/clock.h"
#include "net/networkmanager.h"
#include "tests/net/network_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace nettest {
namespace {

// Counts matches that don't overlap, as each search resumes behind the last match. The line must
// not be empty, or the search would stay in place forever.
std::size_t occurrences(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}

TEST_F(NetworkTest, HostAndClientExchangeEveryKindOfMessage) {
  startHost();
  joinHost();
  EXPECT_EQ(host.createPlayerCalls, 1);
  // Player numbers 1 and 2 make the two directions differ in their bytes, so messages handed back
  // to their sender would fail the comparison.
  const std::vector<MessageBlock> toGuest = queueAll(host, 1, everyKindOfMessage(1));
  const std::vector<MessageBlock> toHost = queueAll(guest, 0, everyKindOfMessage(2));
  ASSERT_TRUE(pumpUntil([&] { return guest.received.size() >= 20 && host.received.size() >= 20; }));
  EXPECT_EQ(messagesOf(guest.received), toGuest);
  EXPECT_EQ(messagesOf(host.received), toHost);
  EXPECT_EQ(guest.messagesFrom(0).size(), 20u);
  EXPECT_EQ(host.messagesFrom(0).size(), 20u);
  EXPECT_NE(streams.out().find("Network successfully started!\nServer successfully started!\n"), std::string::npos);
  // Both managers print into the same capture: the host's accept line falls between two lines of
  // the client.
  EXPECT_NE(streams.out().find("socket client side connected\nAccepted socket\nClient successfully started!\n"),
            std::string::npos);
}

// Everything queued in one frame goes out in the next update's one send, so it
// arrives at the other side in one piece and in queue order.
TEST_F(NetworkTest, MessagesQueuedInOneFrameArriveTogetherInQueueOrder) {
  startHost();
  joinHost();
  host.table.enqueue(1, packet<ReadyPacket>(0, true));
  host.table.enqueue(ConnectionTable::kBroadcast, packet<KeepAlivePacket>(0));
  host.table.enqueue(1, packet<ErrorPacket>(0, 3));
  hostManager.update();
  EXPECT_FALSE(host.table.hasPackets(0));
  // Only the guest is updated from here on, so the host can't send a remainder later. The loop
  // stops at the first arrival, so all three messages must come out of a single guest update.
  for (int round = 0; round < kPumpRounds && guest.received.empty(); ++round) {
    testsupport::pause(1);
    guestManager->update();
  }
  EXPECT_EQ(messagesOf(guest.received),
            (std::vector<MessageBlock>{fromHex("50 00000000 01 000000"), fromHex("53 00000000"),
                                       fromHex("51 00000000 03000000")}));
}

TEST_F(NetworkTest, MessagesReachTheGameConnectionByConnection) {
  startHost();
  platform::Socket first = connectPeer();
  platform::Socket second = connectPeer();
  // The connection accepted second sends first, so order of arrival and order of index disagree.
  // Its two messages must still come out as entries 2 and 3, behind both from index 0.
  ASSERT_TRUE(testsupport::sendAll(second, joined({fromHex("53 02000000"), fromHex("4E 02000000 00000040")})));
  ASSERT_TRUE(testsupport::sendAll(first, joined({fromHex("53 01000000"), fromHex("4E 01000000 0000803F")})));
  // Gives both streams time to arrive before the next update; otherwise one connection's messages
  // could be handed on a frame earlier.
  testsupport::pause(20);
  ASSERT_TRUE(pumpUntil([&] { return host.received.size() >= 4; }));
  ASSERT_EQ(host.received.size(), 4u);
  EXPECT_EQ(host.received[0].first, 0u);
  EXPECT_EQ(host.received[1].first, 0u);
  EXPECT_EQ(host.received[2].first, 1u);
  EXPECT_EQ(host.received[1].second, fromHex("4E 01000000 0000803F"));
  EXPECT_EQ(host.received[3].second, fromHex("4E 02000000 00000040"));
}

// Leaving tells the game about each connection with index 0; the host sees
// the peer's end and tells its game the index.
TEST_F(NetworkTest, ThePeersCloseIsReportedOnBothSides) {
  startHost();
  joinHost();
  // A second connection that stays open, so the table count of 1 below shows that only the guest's
  // entry was removed.
  platform::Socket other = connectPeer();
  streams.clear();
  guest.isClient = false;
  ASSERT_TRUE(pumpUntil([&] { return !host.lostConnections.empty(); }));
  EXPECT_EQ(guest.lostConnections, std::vector<unsigned>{0});
  EXPECT_FALSE(guestManager->isClientStarted());
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{0});
  EXPECT_EQ(host.table.count(), 1u);
  // One line from each manager, counted from the clear above.
  EXPECT_EQ(occurrences(streams.out(), "Closing socket\n"), 2u);
  EXPECT_TRUE(guest.errors.empty());
}

TEST_F(NetworkTest, AConnectToAClosedPortFailsWithCodeOnePromptly) {
  port = testsupport::closedPort();
  guestManager = std::make_unique<NetworkManager>(&guest, port);
  guest.isClient = true;
  const auto start = std::chrono::steady_clock::now();
  // 500 rounds bound the wait by count; the steady clock then checks the real time, pauses
  // included.
  ASSERT_TRUE(pumpUntil([&] { return !guest.errors.empty(); }, 500));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(guest.errors, std::vector<int>{NetworkOwner::kServerNotFound});
  EXPECT_NE(streams.out().find("connecting socket error client\nClient not started!\n"), std::string::npos);
  EXPECT_EQ(guest.createPlayerCalls, 0);
}

TEST_F(NetworkTest, AnAddressThatDoesNotParseFailsWithCodeOne) {
  const std::string addresses[] = {"", "nicht.da", "255.255.255.255.1", std::string(199, 'x')};
  for (const std::string& address : addresses) {
    // A fresh owner and manager for each address keep the error lists apart, and the single update
    // must already report the failure.
    FakeNetworkOwner owner;
    owner.isClient = true;
    owner.serverAddress = address;
    NetworkManager manager(&owner, 2143);
    manager.update();
    EXPECT_EQ(owner.errors, std::vector<int>{NetworkOwner::kServerNotFound}) << address;
  }
}

// A listener with a full backlog drops the connect's handshake, so it waits;
// the bound counts on the game's clock.
TEST_F(NetworkTest, AConnectThatHangsFailsAfterItsTimeOut) {
  platform::Socket listener = testsupport::listenOnFreePort(port, 0);
  platform::Socket filler = testsupport::connectToLoopback(port);
  ASSERT_TRUE(filler.isOpen());
  // Switched on only after the last ASSERT, whose early return would leave later tests on the test
  // clock, and before the manager's first update, so that the wait is measured on this clock from
  // its start.
  platform::useTestClock(1000);
  guestManager = std::make_unique<NetworkManager>(&guest, port);
  guest.isClient = true;
  // About 100 ms of real time pass here but none on the test clock, so the connect must still be
  // pending.
  for (int round = 0; round < 20; ++round) {
    guestManager->update();
    testsupport::pause(5);
  }
  EXPECT_TRUE(guest.errors.empty());
  platform::advanceTestClock(NetworkManager::kConnectTimeoutMs);
  guestManager->update();
  platform::useRealClock();
  EXPECT_EQ(guest.errors, std::vector<int>{NetworkOwner::kServerNotFound});
  EXPECT_FALSE(guestManager->isClientStarted());
}

TEST_F(NetworkTest, ABindFailureIsRetriedEveryUpdateUntilThePortIsFree) {
  platform::Socket holder = testsupport::listenOnFreePort(port);
  // The fixture's own host manager asks for port 0, so a bind conflict needs one with a fixed
  // port.
  NetworkManager manager(&host, port);
  host.isServer = true;
  for (int i = 0; i < 3; ++i) manager.update();
  // 98 is Linux's number for an address in use. Three updates give three failures, one attempt
  // each.
  EXPECT_EQ(occurrences(streams.out(), "Winsock error: Binding failed 98\nServer not started!\n"), 3u);
  EXPECT_FALSE(manager.isServerStarted());
  holder.close();
  manager.update();
  EXPECT_TRUE(manager.isServerStarted());
  EXPECT_EQ(manager.listeningPort(), port);
  EXPECT_EQ(occurrences(streams.out(), "Network successfully started!\n"), 1u);
  EXPECT_EQ(occurrences(streams.out(), "Server successfully started!\n"), 1u);
}

// A machine that hosted once keeps its listener, but listens only while it
// hosts: as a client it would take a stranger's connection, even as its
// server's. Hosting again needs no new bind and takes the waiting connection.
TEST_F(NetworkTest, TheListenerStaysButIsPolledOnlyWhileHosting) {
  startHost();
  joinHost();
  host.isServer = false;
  ASSERT_TRUE(pumpUntil([&] { return !guest.lostConnections.empty(); }));
  // With the flag left set, the guest could join again and be taken for the stranger in the
  // connection count below.
  guest.isClient = false;
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{0});
  EXPECT_EQ(hostManager.listeningPort(), port);

  // The kernel completes this connect in the listener's backlog, without any accept by the host.
  platform::Socket stranger = testsupport::connectToLoopback(port);
  ASSERT_TRUE(stranger.isOpen());
  host.isClient = true;  // joining elsewhere; the connect fails, which does not matter here
  for (int round = 0; round < 20; ++round) {
    hostManager.update();
    testsupport::pause(1);
  }
  // Still the one call from the guest's join: the stranger has not been accepted.
  EXPECT_EQ(host.createPlayerCalls, 1);

  host.isClient = false;
  host.isServer = true;
  streams.clear();
  ASSERT_TRUE(pumpUntil([&] { return hostManager.connectionCount() == 1; }));
  EXPECT_EQ(host.createPlayerCalls, 2);
  EXPECT_EQ(streams.out().find("Server successfully started!"), std::string::npos);
}

// Two closes asked for the same connection: the second index is past the end.
TEST_F(NetworkTest, ACloseForAnIndexPastTheEndIsIgnored) {
  startHost();
  joinHost();
  // The first 0 closes the only connection. With none left, the second 0 and the 7 are both out of
  // range, and neither may add an entry to the lost connections.
  host.extraCloses = {0, 0, 7};
  hostManager.update();
  EXPECT_EQ(host.lostConnections, std::vector<unsigned>{0});
  EXPECT_EQ(hostManager.connectionCount(), 0u);
}

}  // namespace
}  // namespace nettest
