/*
 * Works on values the caller passes in and keeps no state between calls. Easing moves a bounded
 * share of the pending turn into the angles, so the sum of both is preserved. The chase view
 * places the camera, lifts it if it is too low and only then measures the pitch, which therefore
 * includes the lift.
 */
#include "skicore/game/chasecamera.h"

#include "math/angles.h"
#include "math/matrix3.h"

#include <algorithm>
#include <iostream>

namespace chasecamera {
namespace {

struct CameraMode {
  int mode;
  Vector3 offset;
};

const CameraMode kCameraModes[] = {
    {kEyeCam, {0.0f, 1.5f, 5.0f}},
    {kHeadCam, {0.0f, 3.0f, 10.0f}},
    {kHeliCam, {0.0f, 6.0f, 20.0f}},
};

float wrapAbove(float angle) { return angle > 180.0f ? angle - kFullTurn : angle; }
float wrapBelow(float angle) { return angle < -180.0f ? angle + kFullTurn : angle; }

}  // namespace

Vector3 offsetForMode(int mode) {
  for (const CameraMode& known : kCameraModes)
    if (known.mode == mode) return known.offset;
  std::cerr << "Falscher Kamera-Winkel! Verwende Head-Cam!\n";
  // Ends after one more call, because kHeadCam is in the table.
  return offsetForMode(kHeadCam);
}

void easeRotation(Vector3& pending, Vector3& angles, float dt) {
  const float step = dt * kEasingDegreesPerSecond;
  // dt must not be negative, or the clamp bounds would cross. With dt 0.1 the step is 6: a pending
  // -20 moves by -6 and leaves -14.
  const Vector3 d(std::clamp(pending.x, -step, step), std::clamp(pending.y, -step, step),
                  std::clamp(pending.z, -step, step));
  angles += d;
  pending -= d;
}

Vector3 wrapPendingRotation(Vector3 pending) {
  return {wrapBelow(wrapAbove(pending.x)), wrapBelow(wrapAbove(pending.y)), wrapBelow(wrapAbove(pending.z))};
}

Vector3 wrapMenuAngles(Vector3 angles) { return {wrapAbove(angles.x), wrapAbove(angles.y), wrapAbove(angles.z)}; }

ChaseView chaseView(Vector3 p, Vector3 offset, float yawDegrees,
                    const std::function<float(Vector3)>& heightAboveGround, bool isFinished) {
  Matrix3 turn;
  turn.setRotation(0.0f, -yawDegrees, 0.0f);
  ChaseView view{p + turn * offset, 0.0f};
  const float height = heightAboveGround(view.camera);
  // At height 0.2 the camera rises by 0.3.
  if (height < kLowestCameraHeight) view.camera.y += kLowestCameraHeight - height;

  Vector3 sight = view.camera - p;
  sight.normalize();
  sight *= -offset.length();
  // Measured against the sight line's own horizontal projection, so the heading plays no part.
  view.pitch = sight.angleTo(Vector3(sight.x, 0.0f, sight.z));
  if (view.pitch < kLeastPitchDegrees && !isFinished) view.pitch = kLeastPitchDegrees;
  return view;
}

}  // namespace chasecamera
