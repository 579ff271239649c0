#include "skicore/racers/stylepoints.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

constexpr float kPointsPerSecond = 100.0f;
constexpr float kTurnStep = 90.0f;
constexpr float kShowTime = 2.0f;

constexpr float kMaxAirPoints = 4999.0f;
constexpr int kMaxMultiplier = 14;
constexpr int kMaxScore = 39999;

constexpr float kNoBonusBelow = 50.0f;
constexpr float kSteepBonusFrom = 100.0f;
constexpr float kBonusPerMetre = 25.0f;
constexpr float kSteepBonusPerMetre = 50.0f;
constexpr float kSteepBonusBase = 1250.0f;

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

void reportLimit(const char* what, long long limit) {
  std::clog << "StylePoints: " << what << " held at the design limit of " << limit << "\n";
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
  airLimitReported = false;
  multiplierLimitReported = false;
  scoreLimitReported = false;
}

void StylePoints::fly(float dt) {
  if (state != kAirborne) {
    airPoints = 0.0f;
    maxTurn = 0.0f;
    turnAngle = 0.0f;
    levelUp = false;
    state = kAirborne;
    airLimitReported = false;
    multiplierLimitReported = false;
  }
  airPoints += kPointsPerSecond * dt;
  holdAirPoints();
}

void StylePoints::turn(float degrees) {
  turnAngle += degrees;
  const float magnitude = std::fabs(turnAngle);
  if (magnitude > maxTurn) {
    const int before = getMultiplier();
    maxTurn = magnitude;
    if (getMultiplier() > before) levelUp = true;
    if (maxTurn >= kMaxMultiplier * turnStep && !multiplierLimitReported) {
      reportLimit("multiplier", kMaxMultiplier);
      multiplierLimitReported = true;
    }
  }
}

int StylePoints::getMultiplier() const {
  // The same count as subtracting turnStep while the rest is at least
  // turnStep, without looping over huge turns.
  if (!(maxTurn >= turnStep)) return 1;
  const double steps = std::floor(static_cast<double>(maxTurn) / turnStep);
  if (steps >= kMaxMultiplier - 1) return kMaxMultiplier;
  return 1 + static_cast<int>(steps);
}

void StylePoints::land(bool crashed) {
  airPoints = crashed ? -airPoints : getMultiplier() * airPoints;
  holdAirPoints();
  total = clampToCount(static_cast<int64_t>(total) + truncateSaturated(airPoints));
  maxTurn = 0.0f;
  levelUp = false;
  state = kLanded;
  showTime = kShowTime;
  checkScoreLimit();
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
  checkScoreLimit();
}

void StylePoints::addPoints(int n) {
  bonus = clampToCount(static_cast<int64_t>(bonus) + n);
  checkScoreLimit();
}

int StylePoints::getScore() const {
  const int64_t score = static_cast<int64_t>(total) + heightBonus(maxHeight) + bonus;
  if (score > kMaxScore) return kMaxScore;
  return clampToCount(score);
}

int StylePoints::getAirPoints() const { return static_cast<int>(truncateSaturated(airPoints)); }

bool StylePoints::takeLevelUp() {
  const bool wasLevelUp = levelUp;
  levelUp = false;
  return wasLevelUp;
}

void StylePoints::holdAirPoints() {
  if (std::fabs(airPoints) <= kMaxAirPoints) return;
  airPoints = airPoints < 0.0f ? -kMaxAirPoints : kMaxAirPoints;
  if (!airLimitReported) reportLimit("jump points", static_cast<long long>(kMaxAirPoints));
  airLimitReported = true;
}

void StylePoints::checkScoreLimit() {
  if (scoreLimitReported || getScore() < kMaxScore) return;
  reportLimit("score", kMaxScore);
  scoreLimitReported = true;
}
