/*
 * Checks that PeerLog prints one line of a kind per quiet period and counts the rest. A test clock
 * moved by hand takes the place of waiting, so the tests choose the exact millisecond at which a
 * kind may print again. The counts come out either before the next admitted line or through
 * tellHeldBack.
 */
#include "platform/clock.h"
#include "net/peerlog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class PeerLogTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::useTestClock(7000); }
  void TearDown() override { platform::useRealClock(); }

  // Offers count lines of a kind and prints those admitted.
  void offer(const std::string& kind, int count = 1) {
    // line returns a stream whether or not it admits the line, so the caller writes its text
    // either way and a held-back text goes nowhere.
    for (int i = 0; i < count; ++i) log.line(kind, out) << kind << "\n";
  }

  PeerLog log;
  std::ostringstream out;
};

TEST_F(PeerLogTest, AFloodPrintsOneLineASecondAndThenHowManyWereHeldBack) {
  offer("prot: A", 500);
  EXPECT_EQ(out.str(), "prot: A\n");
  platform::advanceTestClock(PeerLog::kQuietMs - 1);
  offer("prot: A");
  EXPECT_EQ(out.str(), "prot: A\n");
  platform::advanceTestClock(1);
  offer("prot: A", 3);
  EXPECT_EQ(out.str(), "prot: A\nheld back 500 more \"prot: A\" lines\nprot: A\n");
  platform::advanceTestClock(PeerLog::kQuietMs);
  out.str("");
  offer("prot: A");
  EXPECT_EQ(out.str(), "held back 2 more \"prot: A\" lines\nprot: A\n");
}

// A flood that stops is still counted, once its second is over.
TEST_F(PeerLogTest, TheCountIsToldOnceTheSecondIsOverEvenWithoutAnotherLine) {
  offer("prot: K", 2);
  log.tellHeldBack();
  EXPECT_EQ(out.str(), "prot: K\n");
  platform::advanceTestClock(PeerLog::kQuietMs);
  log.tellHeldBack();
  log.tellHeldBack();
  EXPECT_EQ(out.str(), "prot: K\nheld back 1 more \"prot: K\" lines\n");
  offer("prot: K");
  EXPECT_EQ(out.str(), "prot: K\nheld back 1 more \"prot: K\" lines\n") << "the count was this second's line";
}

TEST_F(PeerLogTest, KindsAreHeldBackApart) {
  offer("prot: A", 5);
  offer("prot: B", 5);
  EXPECT_EQ(out.str(), "prot: A\nprot: B\n");
}

// The counts of kinds printed on different streams go to their own streams.
TEST_F(PeerLogTest, AHeldBackLineLeavesItsStreamUntouchedAndTheCountGoesToIt) {
  std::ostringstream other;
  log.line("Closing socket", other) << "Closing socket\n";
  // The kind decides, not the text: this line differs from the one before but shares its kind, so
  // it is held back and counted under that kind.
  log.line("Closing socket", other) << "Closing socket " << 2 << " " << 0.5 << "\n";
  log.line("prot: S", out) << "prot: S\n";
  EXPECT_EQ(other.str(), "Closing socket\n");
  EXPECT_TRUE(other.good());
  platform::advanceTestClock(PeerLog::kQuietMs);
  log.tellHeldBack();
  EXPECT_EQ(other.str(), "Closing socket\nheld back 1 more \"Closing socket\" lines\n");
  EXPECT_EQ(out.str(), "prot: S\n");
}

}  // namespace
