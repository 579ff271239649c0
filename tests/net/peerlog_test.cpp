#include "platform/clock.h"
#include "net/peerlog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class PeerLogTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::useTestClock(7000); }
  void TearDown() override { platform::useRealClock(); }

  // Offers count lines of a kind from a connection and prints those admitted.
  void offer(unsigned connection, const std::string& kind, int count = 1) {
    for (int i = 0; i < count; ++i)
      if (log.admits(connection, kind, out)) out << kind << "\n";
  }

  PeerLog log;
  std::ostringstream out;
};

TEST_F(PeerLogTest, AFloodPrintsOneLineASecondAndThenHowManyWereHeldBack) {
  offer(0, "prot: A", 500);
  EXPECT_EQ(out.str(), "prot: A\n");
  platform::advanceTestClock(PeerLog::kQuietMs - 1);
  offer(0, "prot: A");
  EXPECT_EQ(out.str(), "prot: A\n");
  platform::advanceTestClock(1);
  offer(0, "prot: A", 3);
  EXPECT_EQ(out.str(), "prot: A\nheld back 500 more \"prot: A\" lines\nprot: A\n");
  platform::advanceTestClock(PeerLog::kQuietMs);
  out.str("");
  offer(0, "prot: A");
  EXPECT_EQ(out.str(), "held back 2 more \"prot: A\" lines\nprot: A\n");
}

// A flood that stops is still counted, once its second is over.
TEST_F(PeerLogTest, TheCountIsToldOnceTheSecondIsOverEvenWithoutAnotherLine) {
  offer(0, "prot: K", 2);
  log.tellHeldBack();
  EXPECT_EQ(out.str(), "prot: K\n");
  platform::advanceTestClock(PeerLog::kQuietMs);
  log.tellHeldBack();
  log.tellHeldBack();
  EXPECT_EQ(out.str(), "prot: K\nheld back 1 more \"prot: K\" lines\n");
  offer(0, "prot: K");
  EXPECT_EQ(out.str(), "prot: K\nheld back 1 more \"prot: K\" lines\n") << "the count was this second's line";
}

TEST_F(PeerLogTest, KindsAndConnectionsAreHeldBackApart) {
  offer(0, "prot: A", 5);
  offer(0, "prot: B", 5);
  offer(1, "prot: A", 5);
  EXPECT_EQ(out.str(), "prot: A\nprot: B\nprot: A\n");
}

// Connection 1 closes: its count is told, and connection 2 moves down to 1.
TEST_F(PeerLogTest, AClosedConnectionTellsWhatItHeldBackAndTheLaterOnesMoveDown) {
  offer(1, "prot: S", 4);
  offer(2, "prot: S", 2);
  out.str("");
  log.forget(1);
  EXPECT_EQ(out.str(), "held back 3 more \"prot: S\" lines\n");
  out.str("");
  offer(1, "prot: S");
  EXPECT_EQ(out.str(), "");
  platform::advanceTestClock(PeerLog::kQuietMs);
  offer(1, "prot: S");
  EXPECT_EQ(out.str(), "held back 2 more \"prot: S\" lines\nprot: S\n");
}

// The closes of a stream of connections: each new one is held back with the
// others, and no close forgets them.
TEST_F(PeerLogTest, HostWideLinesOutliveEveryConnection) {
  for (unsigned connection = 0; connection < 50; ++connection) {
    offer(PeerLog::kHostWide, "Closing socket");
    log.forget(0);
  }
  EXPECT_EQ(out.str(), "Closing socket\n");
  platform::advanceTestClock(PeerLog::kQuietMs);
  log.tellHeldBack();
  EXPECT_EQ(out.str(), "Closing socket\nheld back 49 more \"Closing socket\" lines\n");
}

}  // namespace
