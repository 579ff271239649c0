#pragma once
#include "app/free_camera.h"

namespace shell {

// The free debug camera looks at the race's world only. It is the first
// transform of the frame's model-view matrix, under which the chase camera
// places the world; the menus and the head-up display load the identity and
// stay where the player reads them.
extern FreeCamera freeCamera;

// Perspective of 45 degrees over the window's aspect, near 1, far 200; leaves
// the model-view matrix current and set to identity.
void updateProjection();

// Starts a frame's model-view matrix: the free camera's view in a race. Any
// other frame puts the camera back at rest, so it never outlives the race.
void loadFrameView(bool isPlaying);

// A right-button drag; traced on standard output.
void rotateScene(float a, float b, float c);
// F5 to F8; traced on standard output.
void move(int a, int b, int c);

}  // namespace shell
