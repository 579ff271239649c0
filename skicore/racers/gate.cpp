#include "skicore/racers/gate.h"

#include "math/angles.h"
#include "skicore/world/displaylists.h"
#include "skicore/world/glsteps.h"

#include <GL/gl.h>

#include <cmath>
#include <iostream>

namespace {

constexpr float kGateRadius = 0.5f;
const Color kPoleColor(0.4f, 0.2f, 0.0f);
const Color kMarkerColor(0.9f, 0.1f, 0.0f);

constexpr float kPoleRadius = 0.1f;
constexpr int kPoleSegments = 10;
constexpr float kPostLength = 5.0f;
constexpr float kPostOffset = 1.0f;  // posts at x = -1 and +1
constexpr float kCrossbarLength = 2.2f;
constexpr float kUpperCrossbarHeight = 2.4f;
constexpr float kCrossbarGap = 0.4f;
constexpr float kMarkerHeight = 3.75f;

// An open tube of the given length around the y axis, centred on the origin.
void drawPole(float length) {
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= kPoleSegments; ++i) {
    const float a = i * kTwoPi / kPoleSegments;
    const float x = kPoleRadius * std::cos(a);
    const float z = kPoleRadius * std::sin(a);
    glNormal3f(0.5f * x, 0.0f, 0.5f * z);
    glVertex3f(x, -length / 2.0f, z);
    glVertex3f(x, length / 2.0f, z);
  }
  glEnd();
}

}  // namespace

// The list is built while the pole colour is still white and only then is the
// colour set, so a new gate shows white posts until setColor recolours them;
// the course recolours every gate it makes.
Gate::Gate(bool isActive) {
  setActive(isActive);
  buildDisplayList();
  radius = kGateRadius;
  poleColor = kPoleColor;
  markerColor = kMarkerColor;
}

Gate::~Gate() {
  if (displayList != 0 && glIsList(displayList)) glDeleteLists(displayList, 1);
  std::cout << "Loesche Gate von ";
  position.print();
  std::cout << "\n";
}

void Gate::setColor(Color c, bool poles) {
  if (poles) {
    poleColor = c;
    buildDisplayList();
  } else {
    markerColor = c;
  }
}

void Gate::setActive(bool isActive) {
  active = isActive;
  if (active) timer = kSecondsToPass;
}

int Gate::getStatus() const {
  int status = 0;
  if (!active) status |= kStatusInactive;
  if (timer <= 0.0f) status |= kStatusTimedOut;
  return status;
}

void Gate::tick(float dt) {
  if (getStatus() != 0) return;
  timer -= dt;
  if (timer <= 0.0f) timer = 0.0f;
}

void Gate::faceAlong(Vector3 step) {
  step.y = 0.0f;
  float yaw = step.angleTo(Vector3(0.0f, 0.0f, 1.0f));
  // A step without direction has no angle; a NaN yaw would make the gate
  // impossible to pass.
  if (std::isnan(yaw)) return;
  if (step.angleTo(Vector3(1.0f, 0.0f, 0.0f)) > 90.0f) yaw = -yaw;
  rotate(0.0f, yaw, 0.0f);
}

void Gate::buildDisplayList() {
  displayList = reuseOrNewListName(displayList, std::cout);
  if (displayList == 0) return;
  glNewList(displayList, GL_COMPILE);
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glPushMatrix();
  poleColor.apply();
  glTranslatef(-kPostOffset, 0.0f, 0.0f);
  drawPole(kPostLength);
  glTranslatef(2.0f * kPostOffset, 0.0f, 0.0f);
  drawPole(kPostLength);
  glTranslatef(-kPostOffset, kUpperCrossbarHeight, 0.0f);
  glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
  drawPole(kCrossbarLength);
  glTranslatef(-kCrossbarGap, 0.0f, 0.0f);  // in the turned frame: straight down
  drawPole(kCrossbarLength);
  glPopMatrix();
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glEndList();
}

void Gate::draw() {
  glPushMatrix();
  glsteps::place(position, rotation);
  if (glIsList(displayList)) glCallList(displayList);
  if (active && markerList != 0 && glIsList(markerList)) {
    glTranslatef(0.0f, kMarkerHeight, 0.0f);
    markerColor.apply();
    glCallList(markerList);
  }
  glPopMatrix();
}
