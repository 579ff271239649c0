/*
 * Drives the non-blocking socket layer over loopback TCP, from connecting and accepting through
 * partial sends to resets and an orderly end. connectedPair makes both ends in one thread, and
 * receiveUpTo waits for readiness before each read, because a read on an idle socket returns
 * wouldBlock at once. The tests judge a call by its returned status and, where it matters, by the
 * error number beside it.
 */
#include "platform/sockets.h"
#include "tests/support/loopback.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace {

using testsupport::waitFor;

struct Pair {
  platform::Socket client;
  platform::Socket server;
};

// The kernel completes the handshake while the connection sits in the listener's queue, so a
// single thread can connect first and accept afterwards.
Pair connectedPair() {
  uint16_t port = 0;
  platform::Socket listener = testsupport::listenOnFreePort(port);
  Pair pair;
  pair.client = testsupport::connectToLoopback(port);
  pair.server = testsupport::acceptWithin(listener);
  return pair;
}

// Stops early when the wait brings nothing, the peer closes or a read fails, so the result may be
// short. It may also be longer than count, since each read takes whatever has arrived, up to the
// buffer's size. Comparing the whole result can therefore show surplus bytes as well as missing
// ones.
std::vector<uint8_t> receiveUpTo(const platform::Socket& socket, std::size_t count) {
  std::vector<uint8_t> received;
  uint8_t buffer[4096];
  while (received.size() < count && waitFor(socket, true, false)) {
    const platform::Transfer t = platform::receiveSome(socket, buffer, sizeof buffer);
    if (t.status != platform::TransferStatus::done) break;
    received.insert(received.end(), buffer, buffer + t.bytes);
  }
  return received;
}

TEST(Sockets, ALoopbackConnectionCarriesBytesBothWays) {
  Pair pair = connectedPair();
  ASSERT_TRUE(pair.client.isOpen());
  ASSERT_TRUE(pair.server.isOpen());
  const std::vector<uint8_t> hello = {'S', 1, 0, 0, 0};
  ASSERT_TRUE(testsupport::sendAll(pair.client, hello));
  EXPECT_EQ(receiveUpTo(pair.server, hello.size()), hello);
  ASSERT_TRUE(testsupport::sendAll(pair.server, hello));
  EXPECT_EQ(receiveUpTo(pair.client, hello.size()), hello);

  uint8_t buffer[16];
  // Everything sent to this end has been read, and the peer is still open, so the answer must be
  // wouldBlock and not peerClosed.
  EXPECT_EQ(platform::receiveSome(pair.server, buffer, sizeof buffer).status, platform::TransferStatus::wouldBlock);
}

TEST(Sockets, NothingWaitingToBeAcceptedIsNoFailure) {
  uint16_t port = 0;
  platform::Socket listener = testsupport::listenOnFreePort(port);
  EXPECT_NE(port, 0);
  // Starts at a value that is neither success nor an error number, so the 0 below must have been
  // written by the call.
  int error = -1;
  EXPECT_FALSE(platform::acceptConnection(listener, error).isOpen());
  EXPECT_EQ(error, 0);
}

TEST(Sockets, AConnectToAClosedPortFailsPromptly) {
  const uint16_t port = testsupport::closedPort();
  const auto start = std::chrono::steady_clock::now();
  platform::Socket socket;
  int error = 0;
  platform::ConnectState state = platform::beginConnect("127.0.0.1", port, socket, error);
  // The refusal may come at once from beginConnect or later through checkConnect, and both ways
  // lead to the same checks. The round limit ends the loop even if the connect stays pending.
  for (int i = 0; i < 100 && state == platform::ConnectState::pending; ++i) {
    waitFor(socket, false, true, 10);
    state = platform::checkConnect(socket, error);
  }
  EXPECT_EQ(state, platform::ConnectState::failed);
  EXPECT_EQ(error, ECONNREFUSED);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The server address is free text from the menu or the configuration file.
TEST(Sockets, TextThatIsNoDottedAddressIsNeverConnectedTo) {
  // The entry with a zero byte gives its length of 12, nine characters, the zero and two more,
  // since otherwise the string would end at the zero. Read as a C string it would pass for
  // 127.0.0.1.
  const std::string texts[] = {"",
                               "localhost",
                               "nicht.da",
                               "127.0.0",
                               "127.0.0.1 ",
                               " 127.0.0.1",
                               "127.0.0.256",
                               std::string("127.0.0.1\0.5", 12),
                               std::string(199, '9')};
  for (const std::string& text : texts) {
    platform::Socket socket;
    int error = -1;
    EXPECT_EQ(platform::beginConnect(text, 2143, socket, error), platform::ConnectState::failed) << text;
    // Error 0 tells a refusal of the text itself from a failure reported by the system.
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(socket.isOpen());
  }
}

TEST(Sockets, APortInUseCannotBeBoundUntilItIsFree) {
  uint16_t port = 0;
  platform::Socket holder = testsupport::listenOnFreePort(port);
  int error = 0;
  platform::Socket second = platform::openStreamSocket(error);
  EXPECT_EQ(platform::listenOn(second, port, 5, error), platform::ListenResult::bindFailed);
  EXPECT_EQ(error, EADDRINUSE);
  holder.close();
  // The same socket is tried again, so a failed bind must leave it usable.
  EXPECT_EQ(platform::listenOn(second, port, 5, error), platform::ListenResult::listening);
  EXPECT_EQ(platform::boundPort(second), port);
}

// A send larger than the kernel will take writes what fits and says how much.
TEST(Sockets, ALargeSendIsWrittenInPartsAndArrivesWhole) {
  Pair pair = connectedPair();
  // Small buffers at both ends keep the 1 MiB below from fitting into one send.
  testsupport::shrinkBuffers(pair.server.descriptor(), 4096, 4096);
  testsupport::shrinkBuffers(pair.client.descriptor(), 4096, 4096);
  std::vector<uint8_t> bytes(1 << 20);
  // The byte values wrap after 255, so the pattern repeats every 256 bytes and a piece lost or
  // sent twice shows up unless its length is a multiple of 256.
  std::iota(bytes.begin(), bytes.end(), 0);

  const platform::Transfer first = platform::sendSome(pair.server, bytes.data(), bytes.size());
  ASSERT_EQ(first.status, platform::TransferStatus::done);
  EXPECT_GT(first.bytes, 0u);
  EXPECT_LT(first.bytes, bytes.size());
  std::size_t sent = first.bytes;
  bool isBlocked = false;
  for (int i = 0; i < 1000 && sent < bytes.size() && !isBlocked; ++i) {
    // Nobody reads at the client yet, so the buffers fill up until a send would block. The count
    // is added for that last call too, so a blocked send must report zero bytes.
    const platform::Transfer more = platform::sendSome(pair.server, bytes.data() + sent, bytes.size() - sent);
    isBlocked = more.status == platform::TransferStatus::wouldBlock;
    sent += more.bytes;
  }
  EXPECT_TRUE(isBlocked);

  // Only the bytes the kernel took can arrive. The rest of the block was never sent.
  const std::vector<uint8_t> received = receiveUpTo(pair.client, sent);
  EXPECT_EQ(received, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(sent)));
}

// Without MSG_NOSIGNAL the second send would end the test program by SIGPIPE.
TEST(Sockets, SendingToAPeerThatResetFailsWithoutASignal) {
  Pair pair = connectedPair();
  testsupport::resetOnClose(pair.client);
  pair.client.close();
  // Waits until the reset has reached the server, as a send before that could still succeed.
  ASSERT_TRUE(waitFor(pair.server, true, false));
  const std::vector<uint8_t> bytes(100, 'S');
  platform::Transfer t{};
  // The first send may report the reset itself as ECONNRESET, which uses up that error. Later ones
  // get EPIPE, so only the last result is checked.
  for (int i = 0; i < 3; ++i) t = platform::sendSome(pair.server, bytes.data(), bytes.size());
  EXPECT_EQ(t.status, platform::TransferStatus::failed);
  EXPECT_EQ(t.error, EPIPE);
}

// The peer reads every byte, then the end of the stream; this side can still
// read what the peer sends afterwards.
TEST(Sockets, ShuttingTheSendingSideEndsThePeersStreamAfterTheLastByte) {
  Pair pair = connectedPair();
  const std::vector<uint8_t> farewell = {'Q', 0, 0, 0, 0, 4, 0, 0, 0};
  ASSERT_TRUE(testsupport::sendAll(pair.server, farewell));
  platform::shutdownSending(pair.server);
  EXPECT_EQ(receiveUpTo(pair.client, farewell.size()), farewell);
  uint8_t buffer[16];
  // The end of a stream counts as readable too, so the wait succeeds and the read then tells the
  // end from an idle socket.
  ASSERT_TRUE(waitFor(pair.client, true, false));
  EXPECT_EQ(platform::receiveSome(pair.client, buffer, sizeof buffer).status, platform::TransferStatus::peerClosed);

  ASSERT_TRUE(testsupport::sendAll(pair.client, {'S', 0, 0, 0, 0}));
  EXPECT_EQ(receiveUpTo(pair.server, 5).size(), 5u);
}

// A descriptor set for select ends at 1023; poll has no such bound.
TEST(Sockets, PollWatchesDescriptorsAbove1023) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 1200) GTEST_SKIP() << "the descriptor limit is " << limit.rlim_cur;
  // dup returns the lowest free descriptor, so duplicating until one reaches 1100 takes every
  // number below it and pushes the pair's sockets higher. The limit of 1200 asked for above leaves
  // room for them.
  std::vector<int> fillers;
  const int devNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(devNull, 0);
  while (fillers.empty() || fillers.back() < 1100) fillers.push_back(dup(devNull));
  ASSERT_GE(fillers.back(), 1100);

  Pair pair = connectedPair();
  EXPECT_GT(pair.client.descriptor(), 1100);
  ASSERT_TRUE(testsupport::sendAll(pair.server, {'T', 0, 0, 0, 0}));
  EXPECT_TRUE(waitFor(pair.client, true, false));
  EXPECT_EQ(receiveUpTo(pair.client, 5).size(), 5u);

  for (int fd : fillers) close(fd);
  close(devNull);
}

}  // namespace
