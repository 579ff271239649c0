/*
 * Adds a name label and a budget reset to what Player does on draw and restart.
 */
#include "skicore/racers/remoteplayer.h"

#include "platform/clock.h"

void RemotePlayer::draw() {
  // Label first, so the state left behind is the figure's.
  drawNameLabel(labelColor);
  Player::draw();
}

void RemotePlayer::restart(float delay) {
  Player::restart(delay);
  if (delay != 0.0f) return;
  acceptPosition(getPosition(), platform::clockMs());
}

void RemotePlayer::acceptPosition(Vector3 p, int32_t atMs) {
  setPosition(p);
  travel.reset(p, atMs);
}
