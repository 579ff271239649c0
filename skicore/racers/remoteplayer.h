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

  // On the host: the client went back to its lobby during the race, so the
  // host moves and times this racer until the race ends.
  bool hasLeftRace() const { return leftRace; }
  void setLeftRace(bool left) { leftRace = left; }

 protected:
  const Color* labelColor = nullptr;
  bool leftRace = false;
};
