#pragma once

// Freestyle scoring of one racer: points per second in the air, multiplied
// by how far the racer turned during the jump, lost on a crashed landing, plus
// a bonus for the greatest height of the run.
//
// Long flights, big spins and great heights score what they earn, with no cap;
// the sums are taken in 64 bits and held within int, so no run overflows.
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
  // The most a run can have scored after this many seconds: no score that a
  // racer's machine reports may be higher.
  static int mostScoreAfter(double seconds);

  int getAirPoints() const;
  float getMaxHeight() const { return maxHeight; }
  int getState() const { return state; }
  bool takeLevelUp();

 private:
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
};
