/*
 * Keeps an object's place, angles and radius, and decides hits and gate passes from overlapping
 * spheres without changing either object.
 */
#include "skicore/world/worldobject.h"

#include "math/angles.h"
#include "math/matrix3.h"

namespace {

constexpr float kGatePlaneTolerance = 0.1f;

// Exactly 360 stays and 370 becomes 10, but 800 only falls to 440.
float wrapOnce(float angle) { return angle > kFullTurn ? angle - kFullTurn : angle; }

// Distance between the two spheres' surfaces; negative when they overlap.
float surfaceGap(const WorldObject& a, const WorldObject& b) {
  return (b.getPosition() - a.getPosition()).length() - a.getRadius() - b.getRadius();
}

}  // namespace

WorldObject::WorldObject(Vector3 position_, Vector3 rotation_, float radius_)
    : position(position_), rotation(rotation_), radius(radius_) {}

void WorldObject::rotate(float ax, float ay, float az) {
  rotation += Vector3(ax, ay, az);
  rotation.x = wrapOnce(rotation.x);
  rotation.y = wrapOnce(rotation.y);
  rotation.z = wrapOnce(rotation.z);
}

bool collides(const WorldObject* a, const WorldObject* b) {
  if (!a) return false;
  // Comes after the check of a, so two nulls do not collide.
  if (b == a) return true;
  if (!b) return false;
  return surfaceGap(*a, *b) < 0.0f;
}

bool passesGate(const WorldObject* gate, const WorldObject* racer) {
  if (!gate) return false;
  if (racer == gate) return true;
  if (!racer) return false;
  if (surfaceGap(*gate, *racer) >= 0.0f) return false;
  Matrix3 toGateFrame;
  // The negative yaw undoes the gate's own turn, leaving local z measured across its plane.
  toGateFrame.setRotation(0.0f, -gate->getRotation().y, 0.0f);
  const Vector3 local = toGateFrame * (racer->getPosition() - gate->getPosition());
  // Local z of -0.5 or 0.05 passes, 0.2 does not.
  return local.z <= kGatePlaneTolerance;
}
