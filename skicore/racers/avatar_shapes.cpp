// The shapes both figures are made of. Curved parts have `segments` slices,
// at the angles a_i = i * 2pi / segments.
#include "skicore/racers/avatar.h"

#include "math/angles.h"
#include "skicore/world/glsteps.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float k85Degrees = 1.4835299f;
constexpr float k45Degrees = kPi / 4.0f;

void vertex(float x, float y, float z) { glVertex3f(x, y, z); }

}  // namespace

// The tube has radius 1, spans y from -0.5 to 0.5 and is open at both ends; callers scale it to
// size. The loop includes i = segments so that the last pair lands on the first and closes the
// seam: 12 slices take 13 pairs.
void Avatar::drawCylinder() const {
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= segments; ++i) {
    const float a = static_cast<float>(i) * kTwoPi / segments;
    glNormal3f(0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a));
    vertex(std::cos(a), -0.5f, std::sin(a));
    vertex(std::cos(a), 0.5f, std::sin(a));
  }
  glEnd();
}

// The caps are fans without a centre vertex, wound so that each faces outward.
void Avatar::drawCap(Cap cap) const {
  glBegin(GL_TRIANGLE_FAN);
  if (cap == Cap::kBottom) {
    glNormal3f(0.0f, -0.5f, 0.0f);
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) * kTwoPi / segments;
      vertex(std::cos(a), -0.5f, std::sin(a));
    }
  } else {
    glNormal3f(0.0f, 0.5f, 0.0f);
    // Rising angles run from x towards z, which is counterclockwise seen from below, so the top
    // cap has to count down.
    for (int i = wholeSegments(); i >= 0; --i) {
      const float a = static_cast<float>(i) * kTwoPi / segments;
      vertex(std::cos(a), 0.5f, std::sin(a));
    }
  }
  glEnd();
}

// Half of the trunk: 1 wide in x, 0.5 high and 0.5 deep in z, closed only at the end that cap
// names.
void Avatar::drawEllipticSection(Cap cap) const {
  glPushMatrix();
  glScalef(0.5f, 0.5f, 0.25f);
  drawCap(cap);
  drawCylinder();
  glPopMatrix();
}

// Hips and chest; leaves the matrix at the shoulders.
void Avatar::drawTorso() const {
  trousersColor.apply();
  drawEllipticSection(Cap::kBottom);
  jacketColor.apply();
  // The hips end at y = 0.25 and the chest runs from there to 0.75, so their open ends meet. These
  // moves are not popped, because the arms and neck start from the top.
  glTranslatef(0.0f, 0.5f, 0.0f);
  drawEllipticSection(Cap::kTop);
  glTranslatef(0.0f, 0.25f, 0.0f);
}

// An upper arm or a forearm.
void Avatar::drawArmPart() const {
  glPushMatrix();
  glScalef(0.15f, 0.7f, 0.15f);
  drawCylinder();
  glPopMatrix();
}

// The origin is the middle of the upper arm. The elbow sits at 0.3 while each part reaches 0.35,
// so the two overlap and the bend shows no gap. Nothing is pushed here; the caller must save the
// matrix.
void Avatar::drawArm(float side, float elbowTurnZ) const {
  using namespace glsteps;
  jacketColor.apply();
  drawArmPart();
  translate(0.0f, 0.3f * side, 0.0f);  // elbow
  rotateZ(elbowTurnZ * side);
  rotateX(15.0f * side);
  translate(0.0f, 0.3f * side, 0.0f);
  drawArmPart();
  glovesColor.apply();
  translate(0.0f, 0.35f * side, 0.0f);
  drawSphere(0.2);
}

void Avatar::drawNeck() const {
  skinColor.apply();
  glPushMatrix();
  glTranslatef(0.0f, 0.05f, 0.0f);
  glScalef(0.15f, 0.2f, 0.15f);
  drawCylinder();
  glPopMatrix();
}

// Nose, hair and goggles, in the head's frame.
void Avatar::drawFace() const {
  skinColor.apply();
  glPushMatrix();
  glTranslatef(-0.3f, -0.05f, 0.0f);
  glRotatef(10.0f, 1.0f, 0.0f, 0.0f);
  // Both turns are about x and add up to -90 degrees, which takes the cone from +z to +y: the nose
  // points up, from y = -0.05 to 0.05.
  glRotatef(-100.0f, 1.0f, 0.0f, 0.0f);
  drawCone(0.05, 0.1);
  glPopMatrix();

  hairColor.apply();
  glPushMatrix();
  glTranslatef(0.0f, 0.3f, 0.0f);
  glBegin(GL_LINE_STRIP);
  vertex(0.0f, 0.0f, 0.0f);
  vertex(0.04f, 0.08f, 0.0f);
  vertex(0.08f, 0.12f, 0.0f);
  vertex(0.12f, 0.12f, 0.0f);
  glEnd();
  glPopMatrix();

  drawGoggles();
}

void Avatar::drawGoggles() const {
  const float c85 = std::cos(k85Degrees), s85 = std::sin(k85Degrees);
  const float frontX = -0.05f - 0.3f * std::cos(k45Degrees);
  const float frontZ = 0.05f + 0.3f * std::sin(k45Degrees);
  glColor3f(0.0f, 0.0f, 0.0f);
  glBegin(GL_LINE_STRIP);  // the strap around the front of the head
  // The points lie outside the head's radius of 0.3, such as 0.31 at the sides, so the sphere does
  // not hide them.
  vertex(0.3f * c85, -0.1f, -0.3f * s85);
  vertex(0.0f, 0.0f, -0.31f);
  vertex(frontX, 0.05f, -frontZ);
  vertex(-0.31f, 0.05f, 0.0f);
  vertex(frontX, 0.05f, frontZ);
  vertex(0.0f, 0.0f, 0.31f);
  vertex(0.3f * c85, -0.1f, 0.3f * s85);
  glEnd();
  glBegin(GL_QUADS);  // the lenses
  glNormal3f(frontX, 0.0f, -frontZ);
  vertex(frontX, 0.05f, -frontZ);
  vertex(-0.3f, -0.05f, -0.174755f);
  vertex(-0.3f, -0.05f, -0.087377f);
  vertex(-0.31f, 0.05f, 0.0f);
  glNormal3f(frontX, 0.0f, frontZ);
  // The mirrored lens lists its corners in reverse order, which keeps both lenses facing forward.
  vertex(-0.31f, 0.05f, 0.0f);
  vertex(-0.3f, -0.05f, 0.087377f);
  vertex(-0.3f, -0.05f, 0.174755f);
  vertex(frontX, 0.05f, frontZ);
  glEnd();
}

// One count serves as both slices and stacks, so the cost grows with the square of segments.
void Avatar::drawSphere(double radius) const {
  glutSolidSphere(radius, wholeSegments(), wholeSegments());
}

void Avatar::drawCone(double base, double height) const {
  glutSolidCone(base, height, wholeSegments(), wholeSegments());
}
