#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "skicore/racers/player.h"
#include "skicore/racers/travelbudget.h"

#include <cstdint>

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
  // A run starts where the racer stands: the first position its machine
  // sends is measured from there.
  void restart(float delay) override;

  void setLabelColor(const Color* c) { labelColor = c; }

  // The last position taken from the racer's machine.
  Vector3 getAcceptedPosition() const { return travel.lastTaken(); }
  // The racer stands at p, and its machine's positions are measured from
  // there with a full budget (platform clock).
  void acceptPosition(Vector3 p, int32_t atMs);

  TravelBudget travel;

 protected:
  const Color* labelColor = nullptr;
};
