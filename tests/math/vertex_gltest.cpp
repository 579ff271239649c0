/*
 * Draws single vertices and reads back the OpenGL state they leave, then checks the vertex
 * operators without drawing. The drawing tests need a current OpenGL context. Normal and colour
 * are current state that outlasts glEnd, so a value set before or inside a block can be read after
 * it.
 */
#include "math/vertex.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

Vector3 currentNormal() {
  float n[4];
  glGetFloatv(GL_CURRENT_NORMAL, n);
  return Vector3(n);
}

// The previous normal is set first, so the result shows whether emit replaced it or left it
// standing. Reading waits for glEnd because glGetFloatv is not allowed between glBegin and glEnd.
Vector3 emittedNormalAfter(Vector3 previous, const Vertex& v) {
  glNormal3f(previous.x, previous.y, previous.z);
  glBegin(GL_POINTS);
  v.emit();
  glEnd();
  return currentNormal();
}

TEST(Vertex, ZeroNormalKeepsPreviousNormal) {
  Vector3 previous(0.1f, 0.2f, 0.3f);
  EXPECT_EQ(emittedNormalAfter(previous, Vertex(Vector3(1, 2, 3), Color(0.5f, 0, 0))), previous);
  // Only an exactly zero normal is skipped; one of length 1e-30 is still sent.
  Vertex almostZero(Vector3(), Vector3(0, 0, 1e-30f), Color());
  EXPECT_EQ(emittedNormalAfter(previous, almostZero).z, 1e-30f);
}

TEST(Vertex, EmitSetsColour) {
  glBegin(GL_POINTS);
  Vertex(Vector3(), Vector3(0, 1, 0), Color(0.25f, 0.5f, 0.75f)).emit();
  glEnd();
  float c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_FLOAT_EQ(c[0], 0.25f);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_FLOAT_EQ(c[2], 0.75f);
}

TEST(Vertex, OperatorsMoveOnlyThePosition) {
  const Vertex v(Vector3(1, 2, 3), Vector3(0, 1, 0), Color(0.1f, 0.2f, 0.3f));
  const Vertex other(Vector3(1, 1, 1), Vector3(1, 0, 0), Color(0, 0, 0));
  struct Case {
    Vertex result;
    Vector3 position;
  };
  // Adding or subtracting another vertex uses its position alone: (1, 2, 3) - (1, 1, 1) = (0, 1,
  // 2), with the left side's normal and colour kept.
  const Case cases[] = {
      {v * 2.0f, {2, 4, 6}},          {v + Vector3(1, 0, 0), {2, 2, 3}},
      {v - Vector3(0, 2, 0), {1, 0, 3}}, {v + other, {2, 3, 4}},
      {v - other, {0, 1, 2}},          {v * other, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.position, c.position);
    EXPECT_EQ(c.result.normal, Vector3(0, 1, 0));
    EXPECT_TRUE(c.result.color == Color(0.1f, 0.2f, 0.3f));
  }
  EXPECT_TRUE(Vertex().color == Color(1, 1, 1));
  EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.50001f));
}

}  // namespace
