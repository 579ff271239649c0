#pragma once
#include "math/vector3.h"
#include "skicore/racers/localplayer.h"

#include <cmath>

namespace racertest {

// A LocalPlayer whose state the tests may read and set.
class ProbePlayer : public LocalPlayer {
 public:
  using Player::airTime;
  using Player::avatar;
  using Player::boostCharge;
  using Player::boostDirection;
  using Player::crashTimer;
  using Player::lastBoostDirection;
  using Player::position;
  using Player::rotation;
  using Player::stopCountdown;
  using Player::verticalSpeed;
  using Player::yaw;
};

// Synthetic ground falling toward -x: a plane of the given slope for x > 0,
// and a steeper one below x = 0 (a crest at the origin when it is steeper).
struct Ground {
  float slopeDegrees;
  float belowCrestDegrees;

  static float radians(float degrees) { return degrees * 3.1415927f / 180.0f; }
  float angleAt(float x) const { return radians(x > 0.0f ? slopeDegrees : belowCrestDegrees); }
  float heightAt(float x) const { return x * std::tan(angleAt(x)); }
  float heightAbove(Vector3 p) const { return p.y - heightAt(p.x); }
  Vector3 normalAt(Vector3 p) const { return {-std::sin(angleAt(p.x)), std::cos(angleAt(p.x)), 0.0f}; }

  // One simulation frame as the game runs it.
  void step(Player& racer, float dt) const {
    if (!racer.isStopped()) racer.update(dt, normalAt(racer.getPosition()));
    racer.fall(dt, heightAbove(racer.getPosition()));
  }
};

inline bool isFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace racertest
