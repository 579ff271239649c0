#pragma once
#include "app/free_camera.h"

namespace shell {

// The free debug camera lives in the projection matrix, so the game's own
// model-view transforms (chase camera, menu background) stay untouched.
extern FreeCamera freeCamera;

// Perspective of 45 degrees over the window's aspect, near 1, far 200, then
// the free camera; leaves the model-view matrix current and set to identity.
void updateProjection();

// A right-button drag; traced on standard output.
void rotateScene(float a, float b, float c);
// F5 to F8; traced on standard output.
void move(int a, int b, int c);

}  // namespace shell
