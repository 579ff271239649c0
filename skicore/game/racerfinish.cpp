#include "skicore/game/racerfinish.h"

// A verdict outranks what waits: a final or refused time is judged for good.
RacerFinish::State RacerFinish::state() const {
  if (verdict == Verdict::final) return State::final;
  if (verdict == Verdict::refused) return State::refused;
  if (hasLeft) return State::leftRace;
  if (waiting) return State::claimed;
  if (sighted) return State::sighted;
  return State::open;
}

void RacerFinish::startRun() {
  verdict = Verdict::open;
  waiting.reset();
  sighted.reset();
}

void RacerFinish::claim(double seconds, int32_t atMs) {
  if (!waiting) waiting = Claim{seconds, atMs};
}

void RacerFinish::sight(int32_t atMs) {
  if (!sighted) sighted = atMs;
}
