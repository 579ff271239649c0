/*
 * Draws the skier, facing -x, from the shapes shared through Avatar plus its own skis and poles.
 * Avatar sets the look before each constructor builds the display list; drawEquipment gives it the
 * skis, and drawBody the legs, trunk, arms with poles, and head. The body frame, once set, carries
 * everything above the legs.
 */
#include "skicore/racers/carver.h"

#include "math/angles.h"
#include "skicore/world/glsteps.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>

using namespace glsteps;

namespace {

// Used for both the skis and the legs, so the shoes stay on the skis.
constexpr float kSkiOffset = 0.4f;

void drawSki() {
  glNormal3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_TRIANGLE_STRIP);
  glVertex3f(-2.5f, 0.15f, 0.0f);  // the raised tip
  glVertex3f(-2.1f, 0.0f, 0.3f);
  glVertex3f(-2.1f, 0.0f, -0.3f);
  glVertex3f(0.0f, 0.0f, 0.2f);
  glVertex3f(0.0f, 0.0f, -0.2f);
  glVertex3f(2.5f, 0.0f, 0.3f);
  glVertex3f(2.5f, 0.0f, -0.3f);
  glEnd();
}

void drawPole() {
  glBegin(GL_LINES);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(-1.4f, 0.0f, 0.0f);
  glEnd();
}

}  // namespace

Carver::Carver() { buildDisplayList(); }
Carver::Carver(FigureBuild build) : Avatar(build) { buildDisplayList(); }

Carver::Carver(const Avatar& look) : Avatar(look) { buildDisplayList(); }
Carver::Carver(const Avatar& look, const BodyColors& colors) : Avatar(look, colors) { buildDisplayList(); }

void Carver::drawEquipment() {
  for (float z : {kSkiOffset, -kSkiOffset}) {
    glPushMatrix();
    translate(0.0f, 0.0f, z);
    drawSki();
    glPopMatrix();
  }
}

void Carver::drawPoleBasket(bool wasLit) const {
  translate(-1.25f, 0.0f, 0.0f);
  glDisable(GL_LIGHTING);
  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(1.25f, 0.0f, 0.0f);
  for (int i = static_cast<int>(segments); i >= 0; --i) {
    const float a = static_cast<float>(i) * kTwoPi / segments;
    glVertex3f(0.0f, 0.17f * std::cos(a), 0.17f * std::sin(a));
  }
  glEnd();
  // The list replays without asking for the state again, so this relies on what held at build
  // time. Left off, lighting would be missing for the next arm and the head.
  if (wasLit) glEnable(GL_LIGHTING);
}

void Carver::drawBody(bool wasLit) {
  const struct {
    float z, kneeTurn;
  } legs[] = {{-kSkiOffset, 10.0f}, {kSkiOffset, -10.0f}};
  for (const auto& leg : legs) {
    glPushMatrix();
    translate(0.0f, 0.0f, leg.z);
    shoesColor.apply();
    glPushMatrix();
    translate(-0.09f, 0.11f, 0.0f);
    scaleBy(1.5f, 0.5f, 1.1f);
    glutSolidCube(0.4);
    glPopMatrix();
    trousersColor.apply();
    translate(-0.09f, 0.45f, 0.0f);  // shin
    rotateZ(15.0f);
    scaleBy(0.2f, 0.8f, 0.2f);
    drawCylinder();
    scaleBy(5.0f, 1.25f, 5.0f);
    translate(0.0f, 0.27f, 0.0f);  // thigh
    rotateZ(-55.0f);
    rotateX(leg.kneeTurn);
    translate(0.0f, 0.29f, 0.0f);
    scaleBy(0.2f, 0.8f, 0.2f);
    drawCylinder();
    glPopMatrix();
  }

  translate(0.2f, 1.3f, 0.0f);  // the body frame, leaning forward
  // The turn about y comes first so that the lean is about the trunk's own x axis, which then lies
  // across the skis.
  rotateY(-90.0f);
  rotateX(25.0f);
  drawTorso();

  const struct {
    float shoulderX, armTurn, side, poleTurn;
  } arms[] = {{-0.5f, 65.0f, 1.0f, -15.0f}, {0.5f, -65.0f, -1.0f, -5.0f}};
  for (const auto& arm : arms) {
    glPushMatrix();
    translate(arm.shoulderX, -0.2f, 0.3f);
    rotateZ(95.0f);
    rotateX(arm.armTurn);
    drawArm(arm.side, 0.0f);
    equipmentColor.apply();
    rotateY(arm.poleTurn);
    // The 95 degree turn points the hand's -x nearly straight down the body, so a pole drawn along
    // -x hangs from the glove.
    drawPole();
    drawPoleBasket(wasLit);
    glPopMatrix();
  }

  drawNeck();
  skinColor.apply();
  translate(0.0f, 0.35f, 0.0f);  // head
  // Cancels the body's -90, leaving its lean of 25 degrees less the 10 below: the head tips 15
  // degrees forward.
  rotateY(90.0f);
  rotateZ(-10.0f);
  drawSphere(0.3);
  drawFace();
}
