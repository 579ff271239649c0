/*
 * Refuses steps beyond the reach and charges the others to a budget that grows with time; a
 * position that overdraws it is held until takeWaiting finds the budget at 0 or more.
 */
#include "skicore/racers/travelbudget.h"

#include "platform/clock.h"

#include <algorithm>

void TravelBudget::reset(Vector3 p, int32_t nowMs) {
  taken = reported = p;
  reportedAtMs = grownAtMs = nowMs;
  waiting.reset();
  budget = kMostSaved;
  carried = 0.0;
}

double TravelBudget::silenceReach(int32_t nowMs) const {
  const double silence = static_cast<double>(platform::elapsedMs(reportedAtMs, nowMs)) / 1000.0;
  return kReachPerSecond * std::clamp(silence, 1.0, kLongestSilence);
}

// Never beyond what the longest stall of a link lets a racer cover.
double TravelBudget::reachAt(int32_t nowMs) const {
  return std::min(silenceReach(nowMs) + carried, kReachPerSecond * kLongestSilence);
}

void TravelBudget::grow(int32_t nowMs) {
  const double seconds = static_cast<double>(platform::elapsedMs(grownAtMs, nowMs)) / 1000.0;
  if (seconds > 0.0) budget = std::min(reachAt(nowMs), budget + kReachPerSecond * seconds);
  grownAtMs = nowMs;
}

TravelBudget::Verdict TravelBudget::report(Vector3 p, int32_t nowMs) {
  const double step = (p - reported).length();
  // Negated so that a NaN distance is refused too.
  if (!(step <= reachAt(nowMs))) return Verdict::outOfReach;
  // Must run before carried and reportedAtMs change, since the cap from reachAt reads both.
  grow(nowMs);
  budget -= step;
  // After 3 s of silence the reach is 333 m; a 22 m step carries 333 - 111 - 22 = 200 m over.
  carried = std::max(0.0, silenceReach(nowMs) - kMostSaved - step);
  reported = p;
  reportedAtMs = nowMs;
  // Even a waiting position has become reported, so the next step is measured from it.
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
