#pragma once

// Freestyle scoring of one racer: points per second in the air, multiplied
// by how far the racer turned during the jump, lost on a crashed landing, plus
// a bonus for the greatest height of the run.
//
// The design limits (jump points below 5000, multiplier at most 14, score
// below 40000) are reachable in honest play, for example by a long flight with
// a spin; a record that reaches one is held at the limit and says so once on
// the log stream instead of stopping the game.
class StylePoints {
 public:
  enum State { kIdle = 0, kAirborne = 1, kLanded = 2 };

  StylePoints() { reset(); }

  void reset();
  // Every frame in which the racer flies; the first one starts a new jump.
  void fly(float dt);
  // Every turn of the racer, in degrees.
  void turn(float degrees);
  int getMultiplier() const;
  void land(bool crashed);
  // Every frame in which the racer does not fly; returns the state after the
  // step, and kAirborne means the racer has just come down.
  int update(float dt);
  void noteHeight(float h);
  // Bonuses from outside the jumps; the bonus never goes below 0.
  void addPoints(int n);
  int getScore() const;

  int getAirPoints() const;
  float getMaxHeight() const { return maxHeight; }
  int getState() const { return state; }
  bool takeLevelUp();

 private:
  void holdAirPoints();
  void checkScoreLimit();

  float maxTurn;
  float turnAngle;
  float airPoints;
  float maxHeight;
  int bonus;
  int total;
  bool levelUp;
  int state;
  float turnStep;
  float showTime;
  // Each limit is reported once per record, not every frame.
  bool airLimitReported;
  bool multiplierLimitReported;
  bool scoreLimitReported;
};
