/*
 * Spaces out scene changes: taking one, through admits or takeDue, restarts the quiet time, while
 * a refused one leaves it running, so repeated refusals cannot prolong the wait.
 */
#include "skicore/game/scenechanges.h"

#include "platform/clock.h"

bool SceneChanges::admits(const PeerMessage& change) {
  const int32_t now = platform::clockMs();
  if (isQuiet(now)) {
    waiting_ = change;
    return false;
  }
  takenAtMs_ = now;
  waiting_.reset();
  return true;
}

std::optional<PeerMessage> SceneChanges::takeDue() {
  const int32_t now = platform::clockMs();
  if (!waiting_ || isQuiet(now)) return std::nullopt;
  takenAtMs_ = now;
  std::optional<PeerMessage> due;
  // Swapping empties waiting_; moving from it would leave it engaged.
  due.swap(waiting_);
  return due;
}

void SceneChanges::forget() {
  takenAtMs_.reset();
  waiting_.reset();
}

bool SceneChanges::isQuiet(int32_t now) const {
  return takenAtMs_ && platform::elapsedMs(*takenAtMs_, now) < kQuietMs;
}
