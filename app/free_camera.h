#pragma once
#include "math/vector3.h"

namespace shell {

// The free debug camera: an eye, a unit view direction and an up vector. At
// rest it looks down -z from the origin and adds no transform.
struct FreeCamera {
  Vector3 eye{0.0f, 0.0f, 0.0f};
  Vector3 direction{0.0f, 0.0f, -1.0f};
  Vector3 up{0.0f, 1.0f, 0.0f};

  // A mouse drag of (a, b) pixels: b turns about the world's vertical axis, a
  // about its x axis, 0.3 degrees per pixel. The up vector never changes.
  void turn(float a, float b);

  // c steps along the view, a to the viewer's left, b along up.
  void move(int a, int b, int c);
};

}  // namespace shell
