/*
 * Gives GL tests a window on a known software renderer, and turns GL's bottom-up rows into
 * top-down ones for both pixel reads and projected points, so the two can be compared directly.
 */
#include "tests/support/gl_window.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

void openGlWindow() {
  static bool isOpen = false;
  if (isOpen) return;
  int argc = 1;
  char name[] = "snowvale-test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(0, 0);
  glutInitWindowSize(kGlWindowWidth, kGlWindowHeight);
  glutCreateWindow("snowvale test");
  // Needs the current context that glutCreateWindow has just made; without one there is no
  // renderer name.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || !std::strstr(renderer, "llvmpipe")) {
    std::fprintf(stderr, "GL tests need Mesa's llvmpipe renderer under Xvfb; got \"%s\"\n",
                 renderer ? renderer : "(none)");
    std::abort();
  }
  isOpen = true;
}

std::vector<uint8_t> readFramebuffer(int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
  // GL's default alignment of 4 would pad rows, at width 5 from 15 to 16 bytes, and write past the
  // tightly sized vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(&topDown[y * row], &bottomUp[(height - 1 - y) * row], row);
  return topDown;
}

WindowPixel projectToWindow(float x, float y, float z) {
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
  // Window y counts from the bottom: 0 becomes row 599 and 599 becomes row 0.
  return {static_cast<int>(std::lround(wx)), kGlWindowHeight - 1 - static_cast<int>(std::lround(wy))};
}

}  // namespace testsupport
