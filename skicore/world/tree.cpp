#include "skicore/world/tree.h"

#include "math/angles.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int kTrunkSides = 10;
constexpr float kTrunkRadius = 0.2f;
constexpr float kTrunkHalfLength = 1.0f;
// The trunk's normals are 0.1 long and GL_NORMALIZE stays off for it, so it
// is lit that much darker than the crown.
constexpr float kTrunkNormalScale = 0.5f;
constexpr float kTrunkLift = 0.5f;   // the trunk's centre above the origin
constexpr float kCrownLift = 0.5f;   // the first cone's base above the trunk's centre
constexpr float kHollowDepth = 0.3f;  // of the hollow under each cone
constexpr int kConeSegments = 10;

// From the bottom up; each cone's base lies riseAfter above the one before.
struct Cone {
  float radius, height, riseAfter;
};
const Cone kCrown[] = {{1.5f, 1.4f, 0.7f}, {1.2f, 1.4f, 0.7f}, {0.9f, 1.4f, 0.7f}, {0.6f, 1.0f, 0.6f}, {0.3f, 0.7f, 0.0f}};

void drawTrunk() {
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= kTrunkSides; ++i) {
    const float a = i * kTwoPi / kTrunkSides;
    const float x = kTrunkRadius * std::cos(a);
    const float z = kTrunkRadius * std::sin(a);
    glNormal3f(kTrunkNormalScale * x, 0.0f, kTrunkNormalScale * z);
    glVertex3f(x, -kTrunkHalfLength, z);
    glVertex3f(x, kTrunkHalfLength, z);
  }
  glEnd();
}

}  // namespace

const ObstacleClass Tree::kClass = {"../textures/tree.bmp", "erster Tree, erstelle DL\n",
                                    "letzter Tree geloescht, entferne DL\n", "Tree", Color(0.0f, 1.0f, 0.0f),
                                    Vector3(-0.5f, 3.0f, 0.0f)};

void Tree::drawModel(const TextureObject& texture) {
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glPushMatrix();
  glColor3f(0.4f, 0.0f, 0.0f);
  glTranslatef(0.0f, kTrunkLift, 0.0f);
  drawTrunk();
  glTranslatef(0.0f, kCrownLift, 0.0f);
  glColor3f(0.0f, 1.0f, 0.0f);
  texture.bind();
  glEnable(GL_TEXTURE_2D);
  for (const Cone& cone : kCrown) {
    drawCone(cone.radius, cone.height, kConeSegments);
    glTranslatef(0.0f, cone.riseAfter, 0.0f);
  }
  glPopMatrix();
  if (!wasTextured) glDisable(GL_TEXTURE_2D);
}

void Tree::drawCone(float radius, float height, int segments) {
  glEnable(GL_NORMALIZE);
  glPushMatrix();
  const int turnDraw = platform::rand();
  glRotatef(randomTurnDegrees(turnDraw), 0.0f, 1.0f, 0.0f);

  // Negative angles make the mantle face up and out.
  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glTexCoord2f(0.5f, 0.5f);
  glVertex3f(0.0f, height, 0.0f);
  for (int i = 0; i <= segments; ++i) {
    const float a = -i * kTwoPi / segments;
    const float c = std::cos(a);
    const float s = std::sin(a);
    glNormal3f(c, 0.5f, s);
    glTexCoord2f(0.5f * c + 0.5f, 0.5f * s + 0.5f);
    glVertex3f(radius * c, 0.0f, radius * s);
  }
  glEnd();

  // Sine and cosine swapped: the same rim wound the other way, facing down.
  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(0.0f, -1.0f, 0.0f);
  glTexCoord2f(0.5f, 0.5f);
  glVertex3f(0.0f, kHollowDepth, 0.0f);
  for (int i = 0; i <= segments; ++i) {
    const float a = -i * kTwoPi / segments;
    const float c = std::cos(a);
    const float s = std::sin(a);
    glTexCoord2f(0.5f * s + 0.5f, 0.5f * c + 0.5f);
    glVertex3f(radius * s, 0.0f, radius * c);
  }
  glEnd();

  glPopMatrix();
  glDisable(GL_NORMALIZE);
}
