/*
 * Keeps the one free camera and turns it into OpenGL matrices. Mouse and key input only changes
 * freeCamera; the next loadFrameView writes it into the model-view matrix. The projection is set
 * apart from that, at start-up and on a reshape.
 */
#include "app/debug_camera.h"

#include "skicore/game/windowsize.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <iostream>

namespace shell {
namespace {
constexpr double kFieldOfViewDegrees = 45.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 200.0;
}  // namespace

FreeCamera freeCamera;

void updateProjection() {
  int width = 0;
  int height = 0;
  getWindowSize(width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A minimised window reports a height of 0.
  gluPerspective(kFieldOfViewDegrees, static_cast<double>(width) / std::max(height, 1), kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Relies on GL_MODELVIEW being the current matrix mode, as updateProjection leaves it. The reset
// comes first, so a frame outside a race already gets the view at rest.
void loadFrameView(bool isPlaying) {
  if (!isPlaying) freeCamera = FreeCamera();
  glLoadIdentity();
  const Vector3 eye = freeCamera.eye;
  const Vector3 target = freeCamera.eye + freeCamera.direction;
  const Vector3 up = freeCamera.up;
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

void rotateScene(float a, float b, float c) {
  std::cout << "rotateScene(" << a << ", " << b << ", " << c << ");\n";
  freeCamera.turn(a, b);
}

void move(int a, int b, int c) {
  std::cout << "move(" << a << ", " << b << ", " << c << ");\n";
  freeCamera.move(a, b, c);
}

}  // namespace shell
