/*
 * Gives the game its time, from the system clocks or from manual values while the test clock is
 * active. Only useTestClock() switches to the manual values; the other test setters just change
 * them.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

const auto programStart = std::chrono::steady_clock::now();

bool testClockActive = false;
int32_t testClockMs = 0;
int64_t testSeconds = 0;

}  // namespace

int32_t clockMs() {
  if (testClockActive) return testClockMs;
  auto elapsed = std::chrono::steady_clock::now() - programStart;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // Keeps the low 32 bits of the count: 2147483648 ms becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int64_t elapsedMs(int32_t earlier, int32_t later) {
  // Unsigned subtraction works modulo 2^32: from INT32_MAX to INT32_MIN + 4 it gives 0x80000004 -
  // 0x7FFFFFFF = 5. The result is never negative, so swapped arguments give a huge span.
  return static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier);
}

int64_t timeSeconds() {
  if (testClockActive) return testSeconds;
  return static_cast<int64_t>(std::time(nullptr));
}

void useTestClock(int32_t startMs, int64_t seconds) {
  testClockActive = true;
  testClockMs = startMs;
  testSeconds = seconds;
}

// Wraps like the real clock.
void advanceTestClock(int32_t ms) {
  testClockMs = static_cast<int32_t>(static_cast<uint32_t>(testClockMs) + static_cast<uint32_t>(ms));
}

void setTestTimeSeconds(int64_t seconds) { testSeconds = seconds; }

void useRealClock() { testClockActive = false; }

}  // namespace platform
