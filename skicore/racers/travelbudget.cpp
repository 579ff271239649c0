#include "skicore/racers/travelbudget.h"

#include "platform/clock.h"

#include <algorithm>

void TravelBudget::reset(Vector3 p, int32_t nowMs) {
  taken = reported = p;
  waiting.reset();
  budget = kMostSaved;
  grownAtMs = nowMs;
}

void TravelBudget::grow(int32_t nowMs) {
  const double seconds = static_cast<double>(platform::elapsedMs(grownAtMs, nowMs)) / 1000.0;
  if (seconds > 0.0) budget = std::min(kMostSaved, budget + kReachPerSecond * seconds);
  grownAtMs = nowMs;
}

TravelBudget::Verdict TravelBudget::report(Vector3 p, int32_t nowMs) {
  const double step = (p - reported).length();
  if (!(step <= kMostSaved)) return Verdict::outOfReach;
  grow(nowMs);
  budget -= step;
  reported = p;
  if (budget < 0.0) {
    waiting = Report{p, nowMs};
    return Verdict::waits;
  }
  taken = p;
  waiting.reset();
  return Verdict::taken;
}

std::optional<TravelBudget::Report> TravelBudget::takeWaiting(int32_t nowMs) {
  grow(nowMs);
  if (!waiting || budget < 0.0) return std::nullopt;
  const Report report = *waiting;
  waiting.reset();
  taken = report.position;
  return report;
}
