#include "platform/clock.h"
#include "app/fps_counter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class FpsCounterTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::useTestClock(0); }
  void TearDown() override { platform::useRealClock(); }

  // frames frames, each stepMs after the one before.
  void runFrames(int frames, int stepMs) {
    for (int i = 0; i < frames; ++i) {
      platform::advanceTestClock(stepMs);
      counter.countFrame();
    }
  }

  shell::FpsCounter counter;
};

TEST_F(FpsCounterTest, ZeroDuringTheFirstSecond) {
  counter.countFrame();
  runFrames(61, 16);  // the last frame at 976 ms
  EXPECT_EQ(counter.fps(), 0);
}

TEST_F(FpsCounterTest, CountsTheFramesOfTheLastWindowOfAtLeastOneSecond) {
  counter.countFrame();  // at 0 ms
  runFrames(62, 16);     // up to 992 ms: 63 frames in the first window
  EXPECT_EQ(counter.fps(), 0);
  runFrames(1, 16);  // 1008 ms closes it and opens the next
  EXPECT_EQ(counter.fps(), 63);
  runFrames(9, 100);  // up to 1908 ms, still the same window
  EXPECT_EQ(counter.fps(), 63);
  runFrames(1, 100);  // 2008 ms: frames at 1008 and nine more
  EXPECT_EQ(counter.fps(), 10);
}

TEST_F(FpsCounterTest, ALongFrameClosesTheWindowWithWhatItCounted) {
  counter.countFrame();
  runFrames(1, 5000);
  EXPECT_EQ(counter.fps(), 1);
  runFrames(1, 5000);
  EXPECT_EQ(counter.fps(), 1);
}

// After 24.8 days the millisecond clock wraps to negative values; the window
// still closes after one second.
TEST_F(FpsCounterTest, KeepsCountingWhenTheClockWraps) {
  platform::useTestClock(INT32_MAX - 500);
  counter.countFrame();  // opens a window at INT32_MAX - 500
  runFrames(62, 16);
  EXPECT_EQ(counter.fps(), 0);
  runFrames(1, 16);  // 1008 ms later, past the wrap
  EXPECT_LT(platform::clockMs(), 0);
  EXPECT_EQ(counter.fps(), 63);
  runFrames(10, 100);
  EXPECT_EQ(counter.fps(), 10);
}

}  // namespace
