/*
 * Checks the platform's clocks and local hour, both as the system gives them and with values set
 * by hand. The test clock belongs to the whole process, so a test that turns it on calls
 * useRealClock as its last step. Real time is checked against one-sided bounds, since a sleep may
 * last longer than asked.
 */
#include "platform/clock.h"
#include "platform/localtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Clock, RealClockCountsWallTimeNotCpuTime) {
  platform::useRealClock();
  int32_t before = platform::clockMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // sleeping uses no CPU time
  EXPECT_GE(platform::clockMs() - before, 25);
}

TEST(Clock, ProcessorTimeCountsWorkOfEveryThreadButNotSleep) {
  const double before = platform::processCpuSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_LT(platform::processCpuSeconds() - before, 0.02);
  auto spin = [] {
    const double start = platform::processCpuSeconds();
    volatile double sink = 0.0;
    // The volatile sink keeps the additions from being optimised away. The count ends the loop
    // even if the processor clock stands still.
    for (long i = 0; i < 200000000 && platform::processCpuSeconds() - start < 0.05; ++i) sink = sink + 1.0;
  };
  const double beforeWork = platform::processCpuSeconds();
  std::thread other(spin);
  spin();
  other.join();
  EXPECT_GE(platform::processCpuSeconds() - beforeWork, 0.05);
}

TEST(Clock, TestClockIsDrivenByHand) {
  platform::useTestClock(100, 1234);
  EXPECT_EQ(platform::clockMs(), 100);
  platform::advanceTestClock(16);
  EXPECT_EQ(platform::clockMs(), 116);
  EXPECT_EQ(platform::timeSeconds(), 1234);
  platform::useRealClock();
}

TEST(Clock, ElapsedTimeIsRightAcrossTheWrap) {
  EXPECT_EQ(platform::elapsedMs(100, 116), 16);
  // Five steps reach INT32_MAX, one more wraps to INT32_MIN and ten follow: 16. A plain signed
  // subtraction would overflow here.
  EXPECT_EQ(platform::elapsedMs(INT32_MAX - 5, INT32_MIN + 10), 16);
  EXPECT_EQ(platform::elapsedMs(-20, 20), 40);
  platform::useTestClock(INT32_MAX);
  platform::advanceTestClock(1);
  EXPECT_EQ(platform::clockMs(), INT32_MIN);
  platform::useRealClock();
}

TEST(LocalTime, HourIsInRangeAndCanBeFixed) {
  int hour = platform::localHour();
  EXPECT_GE(hour, 0);
  EXPECT_LE(hour, 23);
  platform::setTestLocalHour(22);
  EXPECT_EQ(platform::localHour(), 22);
  platform::setTestLocalHour(-1);
}

}  // namespace
