/*
 * A token bucket: elapsed time refills the allowance, capped at two, and each granted write takes
 * one.
 */
#include "skicore/game/writebudget.h"

#include "platform/clock.h"

#include <algorithm>

bool WriteBudget::spend(int32_t nowMs) {
  const double seconds = static_cast<double>(platform::elapsedMs(grownAtMs, nowMs)) / 1000.0;
  if (seconds > 0.0) left = std::min(kWritesAtOnce, left + seconds * kWritesPerSecond);
  grownAtMs = nowMs;
  if (left < 1.0) return false;
  left -= 1.0;
  return true;
}
