// The slope physics of a racer: following the ground, steering, jumps,
// flight, landing and the crash and stop timers. The order of the steps
// within update and fall is part of how the racers move.
#include "skicore/racers/player.h"

#include "math/angles.h"
#include "math/matrix3.h"
#include "skicore/racers/racerlimits.h"

#include <cmath>

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRightAngle = 90.0f;
constexpr float kMaxCrashedRise = -1.0f;

Vector3 horizontal(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

// The angle between the horizontal parts of a and b in degrees; false when
// it is undefined because one of them has no horizontal part.
bool horizontalAngle(Vector3 a, Vector3 b, float& degrees) {
  degrees = horizontal(a).angleTo(horizontal(b));
  return !std::isnan(degrees);
}

}  // namespace

float Player::steepness(Vector3 direction) {
  const float angle = direction.angleTo(horizontal(direction));
  return std::isnan(angle) ? 0.0f : angle;
}

void Player::turn(float degrees) {
  Matrix3 turnAboutY;
  turnAboutY.setRotation(0.0f, degrees, 0.0f);
  heading = turnAboutY * heading;
  rotate(0.0f, degrees, 0.0f);
  yaw += degrees;
  if (yaw > kFullTurn)
    yaw -= kFullTurn;
  else if (yaw < 0.0f)
    yaw += kFullTurn;
}

void Player::accelerate(float dv) {
  if (crashTimer <= 0.0f) speed += dv;
  if (speed < 0.0f) speed = 0.0f;
  if (speed > kTopSpeed) speed = kTopSpeed;
}

// Facing along the fall line gives the heading the full slope, facing across
// it none, facing against it the opposite slope. The rotation below is the
// game's own approximation of the fall line and is kept as it is.
void Player::bendToSlope(Vector3 n) {
  Vector3 across = Vector3::cross(n, Vector3(0.0f, -1.0f, 0.0f));
  across.normalize();
  Matrix3 toFallLine;
  toFallLine.setRotation(across.x * -kRightAngle, across.y * -kRightAngle, across.z * -kRightAngle);
  const Vector3 fallLine = toFallLine * n;
  // On exactly level ground (or with a vertical heading) there is no fall
  // line to compare with; the heading stays as it was.
  float offFallLine = 0.0f;
  if (!horizontalAngle(fallLine, heading, offFallLine)) return;
  heading.y = (1.0f - offFallLine / kRightAngle) * fallLine.y;
  heading.normalize();
}

void Player::update(float dt, Vector3 groundNormal) {
  if (!groundNormal.isZero()) bendToSlope(groundNormal);

  if (stopCountdown > 0.0f) {
    stopCountdown -= dt;
    if (stopCountdown <= 0.0f) {
      stopCountdown = 0.0f;
      stop(0.0f);
    }
  }
  if (crashTimer > 0.0f) {
    crashTimer -= dt;
    if (crashTimer <= 0.0f) {
      crashTimer = 0.0f;
      accelerate(kSetOffSpeed);
    }
  }
  if (stopped) return;

  // Slope acceleration is -heading.y m/s per second, with no factor of g.
  if (!isFlying()) {
    accelerate(-heading.y * dt);
    airHeading = heading;
  }
  Vector3 step = airHeading;
  if (isFlying()) step.y = 0.0f;  // height in the air comes from fall alone
  moveBy(step * (dt * speed));
}

void Player::fall(float dt, float heightAboveGround) {
  const float h = heightAboveGround;
  float vs = verticalSpeed + dt * kGravity;
  if (vs > kTopSpeed) vs = kTopSpeed;
  // This frame's drop uses the speed before the damping below.
  float drop = vs * dt;

  if (boostDirection != 0) {
    boostCharge += dt * kGravity * boostDirection;
    if (boostCharge < kFullCharge) {
      boostCharge = kFullCharge;
      boostDirection = +1;
    }
    if (boostCharge > 0.0f) {
      boostCharge = 0.0f;
      boostDirection = 0;
    }
    lastBoostDirection = boostDirection;
  }

  if (vs < 0.0f && isFlying()) {
    if (vs < -kTopSpeed) vs = -kTopSpeed;
    vs /= 2.0f;
    if (speed < std::fabs(vs)) vs = speed;
  }
  verticalSpeed = vs;

  if (h < drop) {
    drop = h;
    if (isFlying()) land();
    // On the ground the vertical speed follows the ground, so rising ground
    // lifts the racer over a crest.
    verticalSpeed = h / dt;
    if (verticalSpeed >= kTopSpeed) verticalSpeed = kTopSpeed;
    airTime = 0.0f;
    // A charge interrupted by a short hop goes on.
    if (boostDirection != lastBoostDirection) boostDirection = lastBoostDirection;
  } else if (!isFlying()) {
    if (airTime <= 0.0f && boostDirection != 0) {
      verticalSpeed += boostCharge;
      lastBoostDirection = boostDirection;
      boostDirection = 0;
      jumped = true;
    }
    airTime += dt;
    airHeading = heading;
  }

  move(0.0f, -drop, 0.0f);
  if (crashTimer > 0.0f && verticalSpeed < kMaxCrashedRise) verticalSpeed = kMaxCrashedRise;
}

// Landing facing downhill turns part of the fall into speed, facing uphill
// costs speed; landing more than 90 degrees off the direction of motion
// crashes the racer forward along that motion.
void Player::land() {
  float a = steepness(heading) / kRightAngle;
  const float base = speed * (1.0f - a);
  if (heading.y > 0.0f) a = -a;
  setSpeed(a * verticalSpeed / 2.0f + base);
  float offMotion = 0.0f;
  if (horizontalAngle(airHeading, heading, offMotion) && offMotion > kRightAngle) crash(position - airHeading);
  boostCharge = 0.0f;
  boostDirection = 0;
  lastBoostDirection = 0;
  jumped = false;
}
