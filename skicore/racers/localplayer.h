#pragma once
#include "skicore/racers/player.h"

// The racer steered by this machine's keyboard; the game has exactly one.
class LocalPlayer : public Player {
 public:
  PlayerType getPlayerType() const override { return PlayerType::Local; }
};
