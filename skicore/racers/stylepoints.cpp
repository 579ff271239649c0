#include "skicore/racers/stylepoints.h"

#include "skicore/racers/racerlimits.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPointsPerSecond = 100.0f;
constexpr float kTurnStep = 90.0f;
constexpr float kShowTime = 2.0f;

constexpr float kNoBonusBelow = 50.0f;
constexpr float kSteepBonusFrom = 100.0f;
constexpr float kBonusPerMetre = 25.0f;
constexpr float kSteepBonusPerMetre = 50.0f;
constexpr float kSteepBonusBase = 1250.0f;

// A full jump's bonus takes over a second of charging.
constexpr double kMostBonusPerSecond = 100.0;

// Truncates toward zero into int; NaN gives 0 and values beyond int saturate.
int64_t truncateSaturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int64_t>(v);
}

int clampToCount(int64_t v) {
  if (v < 0) return 0;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

int64_t heightBonus(float h) {
  if (!(h >= kNoBonusBelow)) return 0;
  if (h < kSteepBonusFrom) return truncateSaturated((h - kNoBonusBelow) * kBonusPerMetre);
  return truncateSaturated(kSteepBonusBase + (h - kSteepBonusFrom) * kSteepBonusPerMetre);
}

}  // namespace

void StylePoints::reset() {
  maxTurn = 0.0f;
  turnAngle = 0.0f;
  airPoints = 0.0f;
  maxHeight = 0.0f;
  bonus = 0;
  total = 0;
  levelUp = false;
  state = kIdle;
  turnStep = kTurnStep;
  showTime = kShowTime;
}

void StylePoints::fly(float dt) {
  if (state != kAirborne) {
    airPoints = 0.0f;
    maxTurn = 0.0f;
    turnAngle = 0.0f;
    levelUp = false;
    state = kAirborne;
  }
  airPoints += kPointsPerSecond * dt;
}

void StylePoints::turn(float degrees) {
  turnAngle += degrees;
  const float magnitude = std::fabs(turnAngle);
  if (magnitude > maxTurn) {
    const int before = getMultiplier();
    maxTurn = magnitude;
    if (getMultiplier() > before) levelUp = true;
  }
}

int StylePoints::getMultiplier() const {
  // The same count as subtracting turnStep while the rest is at least
  // turnStep, without looping over huge turns; held within int.
  if (!(maxTurn >= turnStep)) return 1;
  const double steps = std::floor(static_cast<double>(maxTurn) / turnStep);
  if (steps >= INT_MAX - 1) return INT_MAX;
  return 1 + static_cast<int>(steps);
}

void StylePoints::land(bool crashed) {
  airPoints = crashed ? -airPoints : static_cast<float>(getMultiplier()) * airPoints;
  total = clampToCount(static_cast<int64_t>(total) + truncateSaturated(airPoints));
  maxTurn = 0.0f;
  levelUp = false;
  state = kLanded;
  showTime = kShowTime;
}

int StylePoints::update(float dt) {
  if (state == kLanded) showTime -= dt;
  if (state != kAirborne && showTime < 0.0f) {
    airPoints = 0.0f;
    state = kIdle;
  }
  return state;
}

void StylePoints::noteHeight(float h) {
  if (h > maxHeight) maxHeight = h;
}

void StylePoints::addPoints(int n) {
  bonus = clampToCount(static_cast<int64_t>(bonus) + n);
}

int StylePoints::getScore() const {
  return clampToCount(static_cast<int64_t>(total) + heightBonus(maxHeight) + bonus);
}

// As if the whole run were one flight, turned all the time at the fastest
// rate: its multiplier grows with the flight's length, so nothing scores more.
int StylePoints::mostScoreAfter(double seconds) {
  const double t = seconds > 0.0 ? seconds : 0.0;
  const double airPoints = kPointsPerSecond * t * (1.0 + t * kFastestTurn / kTurnStep);
  return clampToCount(truncateSaturated(airPoints + kMostBonusPerSecond * t) + heightBonus(kHighestFlight));
}

int StylePoints::getAirPoints() const { return static_cast<int>(truncateSaturated(airPoints)); }

bool StylePoints::takeLevelUp() {
  const bool wasLevelUp = levelUp;
  levelUp = false;
  return wasLevelUp;
}
