/*
 * Tests the mapping of world points to window pixels, and the question whether a box in the window
 * holds a pixel centre. WindowProjection takes no arguments and works from the current OpenGL
 * matrices and viewport, so these are set before one is created. gluProject, given the same state,
 * supplies the reference.
 */
#include "skicore/world/windowprojection.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

// As gluProject puts them, in double precision, to far less than the margin.
TEST(WindowProjectionGl, PutsPointsWhereTheMatricesDo) {
  testsupport::openGlWindow();
  skicoretest::lookAt(Vector3(3, 4, 9), Vector3(0, 0, 0), 0.5, 200.0);
  glTranslatef(1.5f, -2.0f, 0.25f);
  glRotatef(33.0f, 0.2f, 1.0f, 0.1f);
  const WindowProjection window;
  double modelView[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(0.07f, -0.05f, 0.01f), Vector3(-40, 3, -120), Vector3(5, 5, -3)}) {
    float x = 0, y = 0;
    ASSERT_TRUE(window.project(p, x, y));
    double wx = 0, wy = 0, wz = 0;
    gluProject(p.x, p.y, p.z, modelView, projection, viewport, &wx, &wy, &wz);
    EXPECT_NEAR(x, wx, 1e-3);
    EXPECT_NEAR(y, wy, 1e-3);
  }
  skicoretest::lookAt(Vector3(3, 4, 9), Vector3(0, 0, 0), 0.5, 200.0);
  float x = 0, y = 0;
  // Twice the eye position, (6, 8, 18), lies straight behind an eye at (3, 4, 9) that looks at the
  // origin.
  EXPECT_FALSE(WindowProjection().project(Vector3(3, 4, 9) * 2.0f, x, y)) << "behind the eye";
}

// Centres lie at n + 0.5, and the box must reach one on both axes. The margin takes in an edge at
// 10.52, 0.02 from the centre 10.5, but not one at 10.6, 0.1 away. The single point meets 5.5 in y
// and still fails on x.
TEST(HoldsPixelCentre, OnlyABoxBetweenCentresHoldsNone) {
  const struct {
    float left, right, bottom, top;
    bool holds;
  } cases[] = {
      {10.2f, 10.8f, 5.2f, 5.8f, true},    // around (10.5, 5.5)
      {10.6f, 11.4f, 5.2f, 5.8f, false},   // between columns
      {10.2f, 10.8f, 5.6f, 6.4f, false},   // between rows
      {10.52f, 11.3f, 5.2f, 5.8f, true},   // a centre just outside: within the margin
      {10.6f, 10.6f, 5.5f, 5.5f, false},   // a point
      {-0.4f, 0.4f, -0.4f, 0.4f, false},   // around a corner, no centre
      {-3.0f, 900.0f, 2.0f, 3.0f, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(holdsPixelCentre(c.left, c.right, c.bottom, c.top), c.holds)
        << c.left << " " << c.right << " " << c.bottom << " " << c.top;
}

}  // namespace
