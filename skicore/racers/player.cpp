#include "skicore/racers/player.h"

#include "math/angles.h"
#include "skicore/world/glsteps.h"
#include "skicore/world/stroketext.h"
#include "skicore/racers/boarder.h"
#include "skicore/racers/carver.h"
#include "skicore/racers/printablename.h"
#include "skicore/racers/racerlimits.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr float kCrashSeconds = 3.0f;
constexpr float kLabelHeight = 2.2f;
constexpr float kLabelScale = 0.004f;
// The figure, 1.8 m tall, on skis or a board under 2 m long, even when down
// on its side; the heading lines come on top.
constexpr float kFigureReach = 3.0f;
// The stroke font's characters stand this high, in font units.
constexpr float kStrokeFontHeight = 119.05f;

// Of the type asked for, with the look of another figure and the colours given.
std::unique_ptr<Avatar> makeFigure(FigureType type, const Avatar& look, const BodyColors& colors) {
  if (type == kCarverFigure) return std::make_unique<Carver>(look, colors);
  return std::make_unique<Boarder>(look, colors);
}

}  // namespace

Player::Player() : Player(FigureBuild::atOnce) {}

Player::Player(FigureBuild build) : avatar(std::make_unique<Carver>(build)) {}

// The yaw is taken over too: network peers turn their copy of this racer by
// the difference to the yaw it sends, so a yaw counted afresh from 0 would
// leave the figure turned wrongly on every other machine.
Player::Player(const Player& other)
    : WorldObject(other),
      avatar(makeFigure(other.avatar->getType(), *other.avatar, other.avatar->getColors())),
      heading(other.heading),
      airHeading(other.airHeading),
      viewAngles(other.viewAngles),
      name(other.name),
      speed(other.speed),
      verticalSpeed(other.verticalSpeed),
      airTime(other.airTime),
      boostCharge(other.boostCharge),
      boostDirection(other.boostDirection),
      lastBoostDirection(other.lastBoostDirection),
      jumped(other.jumped),
      yaw(other.yaw),
      stopped(other.stopped),
      ready(other.ready) {}

Player::~Player() { *farewellLog << "Loesche Spieler \"" << printableName(name) << "\"\n"; }

bool Player::isFlying() const { return airTime >= 0.3f && speed >= kSetOffSpeed; }

void Player::report() const {
  std::clog << printableName(name) << (stopped ? " (stopped)" : "") << ":\t"
            << "Pos(" << position.x << "/" << position.y << "/" << position.z << ") "
            << "Speed(" << speed << ") Falling(" << verticalSpeed << ") "
            << "\n";
}

void Player::stop(float seconds) {
  if (seconds > 0.0f) {
    stopCountdown = seconds;
    std::cout << printableName(name) << ": Stop in " << seconds << " seconds...\n";
    return;
  }
  stopNow(&std::cout);
}

void Player::stopNow(std::ostream* log) {
  stopped = true;
  speed = verticalSpeed = airTime = crashTimer = boostCharge = stopCountdown = 0.0f;
  jumped = false;
  boostDirection = lastBoostDirection = 0;
  if (log) *log << printableName(name) << " has stopped.\n";
}

void Player::restart(float delay) {
  if (delay != 0.0f) return;
  stopped = false;
  airHeading = heading;
  speed = verticalSpeed = airTime = stopCountdown = crashTimer = boostCharge = 0.0f;
  jumped = false;
  boostDirection = lastBoostDirection = 0;
  std::cout << printableName(name) << " was restarted.\n";
}

void Player::toggleAvatar() {
  const FigureType other = avatar->getType() == kCarverFigure ? kBoarderFigure : kCarverFigure;
  avatar = makeFigure(other, *avatar, avatar->getColors());
}

void Player::setLooks(const Looks& looks) {
  name = looks.name;
  if (avatar->getType() != looks.figure) {
    avatar = makeFigure(looks.figure, *avatar, looks.colors);
  } else {
    avatar->setColors(looks.colors);
  }
}

bool Player::offerLooks(const Looks& looks) {
  if (hasNewLooksThisFrame) {
    waitingLooks = looks;
    return false;
  }
  setLooks(looks);
  hasNewLooksThisFrame = true;
  return true;
}

bool Player::beginLooksFrame() {
  hasNewLooksThisFrame = waitingLooks.has_value();
  if (!waitingLooks) return false;
  setLooks(*waitingLooks);
  waitingLooks.reset();
  return true;
}

void Player::crash(Vector3 point) { crash(point, &std::clog); }

void Player::crash(Vector3 point, std::ostream* log) {
  if (stopped) return;
  Vector3 push = position - point;
  push.normalize();
  // A racer already down is only nudged by a metre.
  if (crashTimer <= 0.0f) push *= speed;
  moveBy(push);
  crashTimer = kCrashSeconds;
  speed = 0.0f;
  applyBoost(0.0f);
  if (log) *log << printableName(name) << ": *CRASH!* (diff.len: " << push.length() << ") \n";
}

void Player::startBoost() {
  if (boostCharge < 0.0f || airTime > 0.0f || speed < kSetOffSpeed) return;
  boostDirection = -1;
  lastBoostDirection = -1;
  boostCharge = 0.0f;
}

void Player::applyBoost(float v) {
  verticalSpeed += v;
  boostCharge = v;
  boostDirection = 0;
  jumped = false;
}

bool Player::takeJumped() {
  const bool wasJumped = jumped;
  jumped = false;
  return wasJumped;
}

void Player::draw() {
  glPushMatrix();
  glsteps::place(position, rotation);
  // The figure faces -x: its nose dips along a downhill motion.
  float tilt = steepness(airHeading);
  if (airHeading.y > 0.0f) tilt = -tilt;
  glRotatef(tilt, 0.0f, 0.0f, 1.0f);
  // Down on its side right after a crash, rising as the timer runs out.
  if (crashTimer > 0.0f) glRotatef(std::sin(crashTimer / kCrashSeconds * kPi / 2.0f) * 90.0f, 1.0f, 0.0f, 0.0f);
  avatar->draw();
  glRotatef(-rotation.x, 1.0f, 0.0f, 0.0f);
  glRotatef(-rotation.y, 0.0f, 1.0f, 0.0f);
  glRotatef(-rotation.z, 0.0f, 0.0f, 1.0f);
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(heading.x, heading.y, heading.z);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(airHeading.x, airHeading.y, airHeading.z);
  glEnd();
  glPopMatrix();
}

// The label is centred by the width of "n"s, so it reaches no farther to a
// side than that half width and its own length together.
float Player::drawingReach() const {
  const std::string label = printableName(name);
  float length = 0.0f;
  for (char c : label) length += strokeCharWidth(c);
  const float centring = strokeCharWidth('n') * label.size() / 2.0f;
  const float labelReach = kLabelHeight + (kStrokeFontHeight + centring + length) * kLabelScale;
  return kFigureReach + std::max(heading.length(), airHeading.length()) + labelReach;
}

void Player::drawNameLabel(const Color* labelColor) const {
  const std::string label = printableName(name);
  glPushMatrix();
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glTranslatef(position.x, position.y, position.z);
  glRotatef(-viewAngles.x, 1.0f, 0.0f, 0.0f);
  glRotatef(-viewAngles.y, 0.0f, 1.0f, 0.0f);
  glRotatef(-viewAngles.z, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, kLabelHeight, 0.0f);
  glScalef(kLabelScale, kLabelScale, kLabelScale);
  // Centred as if every character were as wide as an "n".
  const float width = strokeCharWidth('n') * label.size();
  glTranslatef(-width / 2.0f, 0.0f, 0.0f);
  if (labelColor)
    labelColor->apply();
  else
    glColor3f(0.0f, 0.0f, 0.4f);
  drawStrokeText(label);
  glEnable(GL_LIGHTING);
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glPopMatrix();
}
