#pragma once
#include <cstdint>

// Wall-clock time for the game. Every timer, frame time and start clock reads
// clockMs(); tests replace the real clock with a manual one.
namespace platform {

// Whole milliseconds of real time since the program started. The value
// wraps from INT32_MAX to INT32_MIN after 24.8 days of running.
int32_t clockMs();

// The milliseconds from an earlier clock value to a later one, right across
// the wrap (for spans below 49.7 days); never a signed subtraction, which
// would overflow there.
int64_t elapsedMs(int32_t earlier, int32_t later);

// Seconds since the epoch, for random seeds.
int64_t timeSeconds();

// Test clock: once enabled, clockMs() returns the manual value and
// timeSeconds() the manual seconds until useRealClock() is called.
void useTestClock(int32_t startMs = 0, int64_t seconds = 0);
void advanceTestClock(int32_t ms);
void setTestTimeSeconds(int64_t seconds);
void useRealClock();

}  // namespace platform
