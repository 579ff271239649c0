/*
 * Checks which GL state the clip markers change and what they hand back afterwards. Each case puts
 * the global GL state into a known form, draws markers through frustum tests that no sample
 * passes, and reads the state back. Capabilities are restored when the pass ends, but the point
 * size is not, so the tests finish by resetting what later tests would inherit.
 */
#include "skicore/world/quad.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

using skicoretest::Capabilities;
using skicoretest::enabledCapabilities;
using skicoretest::setCapabilities;

Vertex corner(float x, float y, float z) { return Vertex(Vector3(x, y, z), Vector3(), Color()); }

// A flat cell and planes that every point fails: each test draws all eight
// markers.
Quad flatCell() { return Quad(corner(0, 0, 0), corner(0, 0, 25), corner(25, 0, 25), corner(25, 0, 0), 0); }
constexpr float kNothingInside[6][4] = {};

float pointSize() {
  float size = 0.0f;
  glGetFloatv(GL_POINT_SIZE, &size);
  return size;
}

TEST(MarkerPass, MarkersOfOnePassShareTheirStateAndLeaveItAsFound) {
  const Capabilities states[] = {{true, true, true}, {true, false, true}, {false, false, false}};
  for (const Capabilities& before : states) {
    SCOPED_TRACE(::testing::PrintToString(before));
    Quad first = flatCell();
    Quad second = flatCell();
    setCapabilities(before);
    // Start away from 10, so that a 10 read back can only come from the markers.
    glPointSize(1.0f);
    {
      // The inner scope ends the pass before the capabilities are compared with their old values.
      MarkerPass pass;
      first.testFrustum(kNothingInside, pass);
      EXPECT_EQ(enabledCapabilities(), (Capabilities{false, false, false}));
      EXPECT_EQ(pointSize(), 10.0f);
      second.testFrustum(kNothingInside, pass);
      EXPECT_TRUE(first.isClipped());
      EXPECT_TRUE(second.isClipped());
    }
    EXPECT_EQ(enabledCapabilities(), before);
    EXPECT_EQ(pointSize(), 10.0f);  // stays, as after a single test

    // The pass left 10 behind, which would hide a single test that never set the size.
    glPointSize(1.0f);
    first.testFrustum(kNothingInside);
    EXPECT_EQ(enabledCapabilities(), before);
    EXPECT_EQ(pointSize(), 10.0f);
  }
  setCapabilities({false, false, false});
}

TEST(MarkerPass, APassWithoutMarkersChangesNothing) {
  setCapabilities({true, false, true});
  glPointSize(3.0f);
  { MarkerPass pass; }
  EXPECT_EQ(enabledCapabilities(), (Capabilities{true, false, true}));
  EXPECT_EQ(pointSize(), 3.0f);
  setCapabilities({false, false, false});
  glPointSize(1.0f);
}

}  // namespace
