#include "skicore/racers/remoteplayer.h"

void RemotePlayer::draw() {
  drawNameLabel(labelColor);
  Player::draw();
}
