// How a bot steers itself, once a frame before its physics.
#include "skicore/racers/bot.h"

#include "platform/random.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/racerlimits.h"

#include <cmath>
#include <iostream>

namespace {

constexpr float kTurnRate = 10.0f;  // degrees per second
constexpr float kSpinDegrees = 365.0f;
constexpr float kSpinFromHeight = 40.0f;
constexpr float kMinSpinSpeed = 2.8f;
constexpr float kSwing = 45.0f;
constexpr float kRisingAfterTurn = 1.0f;
constexpr float kMaxJumpPause = 10.0f;
constexpr int kStuckEventsBeforeLift = 4;
constexpr float kLiftSpeed = 1.0f;
constexpr float kLiftHeight = 1.0f;

}  // namespace

void Bot::update(float dt, Vector3 groundNormal) {
  if (!stopped && crashTimer <= 0.0f) steer(dt);
  Player::update(dt, groundNormal);
}

void Bot::steer(float dt) {
  const std::string shownName = printableName(name);
  // Only a positive accumulation counts here, as the game always did.
  if (lastHeadingY < heading.y && turnAccum > kRisingAfterTurn) {
    std::clog << shownName << ": getting slower...\n";
    turnSign = -turnSign;
    turnAccum = 0.0f;
  }
  lastHeadingY = heading.y;

  if (isFreestyle()) {
    if (jumpTimer <= 0.0f) {
      startBoost();
      const int pauseDraw = platform::rand();
      jumpTimer = static_cast<float>(pauseDraw) / platform::kRandMax * kMaxJumpPause;
    }
    jumpTimer -= dt;
  }

  float step = turnSign * dt * kTurnRate;
  if (isFreestyle() && heightAboveGround > kSpinFromHeight && spinLeft == 0.0f) spinLeft = kSpinDegrees;
  if (spinLeft > 0.0f) {
    step = step / kTurnRate * kFastestTurn;
    spinLeft -= std::fabs(step);
    if (spinLeft < 0.0f)
      spinLeft = 0.0f;
    else if (speed < kMinSpinSpeed)
      spinLeft = 0.0f;
  }
  const bool isSpinningFree = isFlying() && isFreestyle();
  turnAccum += step;

  // A moving bot reverses each time it swings past 45 degrees; one standing
  // still runs through the stuck events and is finally lifted and pushed.
  if (std::fabs(turnAccum) > kSwing && !isSpinningFree) {
    if (stuckCount == 0) {
      stuckCount = 1;
      turnSign = -turnSign;
    } else {
      turnAccum = 0.0f;
      std::clog << shownName << ": stuck, moving on...\n";
      if (stuckCount >= kStuckEventsBeforeLift) {
        speed = kLiftSpeed;
        move(0.0f, kLiftHeight, 0.0f);
        std::clog << shownName << ": still not moving, resetting...\n";
      }
      stuckCount += 1;
    }
  }
  if (stuckCount != 0 && speed > 0.0f) stuckCount = 0;

  turn(step);
  if (stylePoints) stylePoints->turn(step);
}
