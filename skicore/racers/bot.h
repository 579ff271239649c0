#pragma once
#include "math/color.h"
#include "skicore/racers/botnames.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"

#include <string>

// A racer that steers itself: it zig-zags down the slope by accumulating
// small turns and reversing them, turns back when its heading starts to rise,
// frees itself when it stands still, and in freestyle charges jumps at random
// moments and spins in the air. It always counts as ready.
//
// The label colour and the style-point record are the game's; the game keeps
// both where they do not move (a colour field of its own, one heap record per
// player) for as long as the bot lives.
class Bot : public Player {
 public:
  enum Mode : int { kNoMode = 0, kFreestyle = 1, kDownhill = 2 };

  // Random look and zig-zag direction, and a name from the name file.
  Bot();
  // The same with a name from the list already read for all the bots of a race.
  explicit Bot(const BotNameList& names);
  explicit Bot(const std::string& name);
  // Takes the place of a lost player: its figure, name, motion and lobby
  // state, already on the ground. Draws no random numbers.
  explicit Bot(const Player& lost);

  PlayerType getPlayerType() const override { return PlayerType::Bot; }
  void draw() override;
  void setReady(bool) override { ready = true; }
  void stop(float seconds) override;
  void restart(float delay) override;
  void update(float dt, Vector3 groundNormal) override;
  void fall(float dt, float heightAboveGround) override;

  // Puts the bot back to the summit with a new random look and direction.
  void reset();
  void setMode(int m) { mode = m; }
  void setLabelColor(const Color* c) { labelColor = c; }
  void setStylePoints(StylePoints* points) { stylePoints = points; }

 protected:
  bool dropped = false;
  float turnAccum = 0.0f;
  int turnSign = 1;
  int stuckCount = 0;
  int mode = kNoMode;
  float jumpTimer = 0.0f;
  const Color* labelColor = nullptr;
  float lastHeadingY = 0.0f;
  float heightAboveGround = 0.0f;
  StylePoints* stylePoints = nullptr;
  float spinLeft = 0.0f;

 private:
  bool isFreestyle() const { return (mode & kFreestyle) != 0; }
  void steer(float dt);
  void nameFrom(const BotNameList& list);
};
