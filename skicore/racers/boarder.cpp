/*
 * Draws the snowboard and its rider from the shapes shared through Avatar. Each constructor lets
 * Avatar set the look and then builds the display list, for which drawEquipment supplies the board
 * and drawBody the rider. The rider is drawn from the feet up, and the later steps rely on the
 * matrix that the earlier ones leave behind.
 */
#include "skicore/racers/boarder.h"

#include "math/angles.h"
#include "skicore/world/glsteps.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>

using namespace glsteps;

namespace {

constexpr float kBoardHalfLength = 2.0f;
constexpr float kBoardHalfWidth = 0.5f;

}  // namespace

// The build has to happen in this class: while Avatar's constructor runs, virtual calls do not
// reach Boarder's draw methods.
Boarder::Boarder() { buildDisplayList(); }

Boarder::Boarder(const Avatar& look) : Avatar(look) { buildDisplayList(); }
Boarder::Boarder(const Avatar& look, const BodyColors& colors) : Avatar(look, colors) { buildDisplayList(); }

// The board with round ends of `segments` points between the corners.
void Boarder::drawEquipment() {
  const float l = kBoardHalfLength, w = kBoardHalfWidth;
  // The corners are the angles 0 and pi, so 4 segments put points at 36, 72, 108 and 144 degrees.
  const auto endAngle = [this](float k) { return k * kPi / (segments + 1.0f); };
  uploadTextureAt(0);
  glNormal3f(0.0f, 2.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(-l, 0.0f, w);
  glVertex3f(l, 0.0f, w);
  glVertex3f(l, 0.0f, -w);
  glVertex3f(-l, 0.0f, -w);
  glEnd();
  uploadTextureAt(1);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(l, 0.0f, -w);
  glVertex3f(l, 0.0f, w);
  for (float k = 1.0f; k <= segments; k += 1.0f)
    glVertex3f(l + w * std::sin(endAngle(k)), 0.0f, w * std::cos(endAngle(k)));
  glEnd();
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(-l, 0.0f, w);
  glVertex3f(-l, 0.0f, -w);
  for (float k = segments; k >= 1.0f; k -= 1.0f)
    glVertex3f(-l + w * std::sin(-endAngle(k)), 0.0f, w * std::cos(-endAngle(k)));
  glEnd();
}

void Boarder::drawBody(bool) {
  const struct {
    float x, shoeShift, shinTurn, thighTurn;
  } legs[] = {{-0.7f, -0.05f, -10.0f, -30.0f}, {0.7f, 0.05f, 10.0f, 30.0f}};
  for (const auto& leg : legs) {
    glPushMatrix();
    translate(leg.x, 0.0f, 0.0f);
    shoesColor.apply();
    glPushMatrix();
    translate(leg.shoeShift, 0.11f, 0.1f);
    scaleBy(1.1f, 0.5f, 1.5f);
    glutSolidCube(0.4);
    glPopMatrix();
    trousersColor.apply();
    translate(0.0f, 0.45f, 0.0f);  // shin
    rotateZ(leg.shinTurn);
    scaleBy(0.2f, 0.8f, 0.2f);
    drawCylinder();
    // Undoes the shin's scale (0.2 * 5 = 1, 0.8 * 1.25 = 1); under it the thigh's turn would be
    // skewed.
    scaleBy(5.0f, 1.25f, 5.0f);
    translate(0.0f, 0.35f, 0.0f);  // thigh
    rotateZ(leg.thighTurn);
    translate(0.0f, 0.35f, 0.0f);
    scaleBy(0.2f, 0.8f, 0.2f);
    drawCylinder();
    glPopMatrix();
  }

  translate(0.0f, 1.5f, 0.0f);  // the body frame, upright and sideways
  rotateX(10.0f);
  drawTorso();

  const struct {
    float shoulderX, shoulderTurn, armTurn, side;
  } arms[] = {{-0.65f, 95.0f, 5.0f, 1.0f}, {0.65f, 85.0f, -5.0f, -1.0f}};
  // Turns of 95 and 85 degrees lay the arms along -x and +x, each drooping by 5 degrees, since
  // side reverses the second one.
  for (const auto& arm : arms) {
    glPushMatrix();
    translate(arm.shoulderX, -0.2f, 0.05f);
    rotateZ(arm.shoulderTurn);
    rotateX(arm.armTurn);
    drawArm(arm.side, 20.0f);
    glPopMatrix();
  }

  drawNeck();
  skinColor.apply();
  translate(0.0f, 0.35f, 0.0f);  // head
  rotateY(40.0f);
  drawSphere(0.3);
  drawFace();
}
