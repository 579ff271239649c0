/*
 * Turns the free camera by rotating its direction, and shifts its eye along the view, sideways or
 * along up.
 */
#include "app/free_camera.h"

#include "math/matrix3.h"

namespace shell {
namespace {
constexpr float kDegreesPerPixel = 0.3f;
}

void FreeCamera::turn(float a, float b) {
  if (a == 0.0f && b == 0.0f) return;
  Matrix3 rotation;
  rotation.setRotation(0.0f, -kDegreesPerPixel * b, 0.0f);
  direction = rotation * direction;
  direction.normalize();
  rotation.setRotation(kDegreesPerPixel * a, 0.0f, 0.0f);
  direction = rotation * direction;
  direction.normalize();
}

void FreeCamera::move(int a, int b, int c) {
  if (c != 0) eye += direction * static_cast<float>(c);
  if (a != 0) {
    Vector3 left = Vector3::cross(direction, up);  // up x direction
    // Once the view is tilted, direction and up are not perpendicular and their cross product is
    // shorter than 1, which would shrink sideways steps.
    left.normalize();
    eye += left * static_cast<float>(a);
  }
  if (b != 0) eye += up * static_cast<float>(b);
}

}  // namespace shell
