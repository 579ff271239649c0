#pragma once
#include "math/color.h"
#include "math/vector3.h"
#include "skicore/racers/player.h"

#include <cstdint>
#include <optional>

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

  // A finish time its machine claimed before this machine saw the racer cross.
  struct FinishClaim {
    double seconds = 0.0;
    int32_t claimedAtMs = 0;  // platform clock
  };

  PlayerType getPlayerType() const override { return PlayerType::Remote; }
  void draw() override;
  // A run starts where the racer stands: the first position its machine
  // sends is measured from there, and no claim is left from a run before.
  void restart(float delay) override;

  void setLabelColor(const Color* c) { labelColor = c; }

  // On the host: the client went back to its lobby during the race, so the
  // host moves and times this racer until the race ends.
  bool hasLeftRace() const { return leftRace; }
  void setLeftRace(bool left) { leftRace = left; }

  // The last position taken from the racer's machine, and when (platform clock).
  Vector3 getAcceptedPosition() const { return acceptedPosition; }
  int32_t getAcceptedAtMs() const { return acceptedAtMs; }
  void acceptPosition(Vector3 p, int32_t atMs);

  std::optional<FinishClaim> finishClaim;

 protected:
  const Color* labelColor = nullptr;
  bool leftRace = false;

 private:
  Vector3 acceptedPosition;
  int32_t acceptedAtMs = 0;
};
