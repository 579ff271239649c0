#pragma once
#include "math/color.h"
#include "skicore/racers/player.h"

// The racer of another machine in a network game. Nobody steers it here: its
// messages set its state, and the simulation moves it between them like any
// other racer.
//
// The label colour is the game's, which follows day and night and outlives
// every racer; null means dark blue.
class RemotePlayer : public Player {
 public:
  RemotePlayer() = default;
  explicit RemotePlayer(FigureBuild build) : Player(build) {}

  PlayerType getPlayerType() const override { return PlayerType::Remote; }
  void draw() override;

  void setLabelColor(const Color* c) { labelColor = c; }

 protected:
  const Color* labelColor = nullptr;
};
