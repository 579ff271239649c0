// The slalom course: five gates down the mountain, one to pass at a time, and
// the marker and arrow that show it.
#include "skicore/game/slopewarden.h"

#include "platform/random.h"
#include "skicore/world/displaylists.h"
#include "skicore/world/glsteps.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/player.h"
#include "skicore/game/racerules.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace {

// The first gate stands this far from the summit; each further one twice as far.
constexpr float kFirstGateDistance = 15.0f;
constexpr float kGateJitter = 5.0f;
constexpr float kStopDelayAfterFinish = 2.0f;
const Color kCoursePoleColor(0.6f, 0.3f, 0.0f);
const char* const kAllGatesPassed = "Gewonnen, alle Tore durchlaufen!\n";
const char* const kNoActiveGate = "keine aktiven Gates.\n";

// Marker (+0) and arrow (+1).
constexpr int kCourseListCount = 2;

constexpr int kRandomCentre = 16383;
constexpr int kDiscVertices = 12;
constexpr float kDiscStep = 0.62831855f;  // 36 degrees: the discs wind round past a full turn

constexpr float kMarkerRadius = 0.5f;
constexpr float kMarkerHeight = 0.75f;
const Color kArrowColor(0.8f, 0.8f, 1.0f);
constexpr float kArrowHeadRadius = 0.25f;
constexpr float kArrowHeadLength = 0.5f;
constexpr float kArrowShaftRadius = 0.2f;
constexpr float kArrowShaftLength = 1.0f;
constexpr int kConeSlices = 10;
constexpr int kConeStacks = 10;

// A horizontal unit vector from two draws of the shared generator. The order
// of the draws decides every machine's course, so each has its own statement.
Vector3 drawHorizontalDirection() {
  const int first = platform::rand();
  const int second = platform::rand();
  Vector3 direction(static_cast<float>(second - kRandomCentre), 0.0f, static_cast<float>(first - kRandomCentre));
  direction.normalize();
  return direction;
}

// A fan in the x-z plane of the current frame.
void drawDisc(float radius, Vector3 normal) {
  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(normal.x, normal.y, normal.z);
  for (int k = 0; k < kDiscVertices; ++k)
    glVertex3f(std::cos(k * kDiscStep) * radius, 0.0f, std::sin(k * kDiscStep) * radius);
  glEnd();
}

// Texturing is off inside the list and back on at its end only when it was on
// while the list was compiled.
template <typename Shape>
void compileList(unsigned list, Shape drawShape) {
  glNewList(list, GL_COMPILE);
  const bool wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glPushMatrix();
  drawShape();
  glPopMatrix();
  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glEndList();
}

// A closed cone pointing down; the gate gives it its colour.
void drawMarker() {
  glsteps::rotateX(90.0f);
  glutSolidCone(kMarkerRadius, kMarkerHeight, kConeSlices, kConeStacks);
  glsteps::rotateX(90.0f);
  drawDisc(kMarkerRadius, Vector3(0.0f, -1.0f, 0.0f));
}

// Points along -z; the frame tick turns it towards the gate to pass.
void drawArrow() {
  glsteps::rotateX(180.0f);
  kArrowColor.apply();
  glutSolidCone(kArrowHeadRadius, kArrowHeadLength, kConeSlices, kConeStacks);
  glsteps::rotateX(90.0f);
  drawDisc(kArrowHeadRadius, Vector3(0.0f, 0.0f, 1.0f));
  glsteps::rotateX(-90.0f);
  glsteps::translate(0.0f, 0.0f, -0.5f);
  glutSolidCone(kArrowShaftRadius, kArrowShaftLength, kConeSlices, kConeStacks);
  glsteps::rotateX(90.0f);
  drawDisc(kArrowShaftRadius, Vector3(0.0f, 0.0f, 1.0f));
}

}  // namespace

void SlopeWarden::buildSlalomCourse(unsigned gateCount) {
  while (!gates.empty()) gates.pop_back();

  Vector3 along = drawHorizontalDirection();
  Vector3 previous;
  for (unsigned i = 0; i < gateCount; ++i) {
    const Vector3 jitter = drawHorizontalDirection() * kGateJitter;
    auto gate = std::make_unique<Gate>(false);
    gate->setColor(kCoursePoleColor, true);
    const Vector3 spot(kFirstGateDistance * along.x + jitter.x, 0.0f, kFirstGateDistance * along.z + jitter.z);
    gate->moveBy(spot);
    gate->move(0.0f, -terrain->getHeightAboveGround(gate->getPosition()), 0.0f);
    gate->faceAlong(spot - previous);
    previous = spot;
    along = along + along;

    std::clog << "Neues Gate auf ";
    gate->getPosition().print();
    std::clog << "\n";
    gates.push_back(std::move(gate));
  }
  if (!gates.empty()) gates.front()->setActive(true);
  currentGate = 0;

  // A pair still named here is this course's own: resetToMenu zeroes the base
  // when it gives the names back.
  gateListBase = reuseOrNewListName(gateListBase, std::cerr, kNoListNamesLeft, kCourseListCount);
  if (gateListBase == 0) return;
  compileList(gateListBase, drawMarker);
  compileList(gateListBase + 1, drawArrow);
  for (auto& gate : gates) gate->setMarkerList(gateListBase);
}

void SlopeWarden::updateGates() {
  if (flags & flagFinished) return;
  const int32_t gateCount = static_cast<int32_t>(gates.size());
  auto isOnCourse = [this, gateCount] { return currentGate >= 0 && currentGate < gateCount; };
  // A gate passed or timed out last frame is left behind now.
  if (isOnCourse() && (gates[currentGate]->getStatus() & Gate::kStatusInactive)) ++currentGate;
  if (!isOnCourse()) {
    std::cout << kNoActiveGate;
    return;
  }

  Gate& gate = *gates[currentGate];
  const bool isLastGate = currentGate == gateCount - 1;
  auto finish = [this] {
    flags |= flagFinished;
    players[0]->stop(kStopDelayAfterFinish);
  };
  auto leave = [&] {
    gate.setActive(false);
    if (isLastGate) return true;
    gates[currentGate + 1]->setActive(true);
    return false;
  };

  if ((gate.getStatus() & Gate::kStatusTimedOut) && leave()) finish();
  if (passesGate(&gate, players[0].get()) && leave()) {
    std::cout << kAllGatesPassed;
    finish();
  }
  // Every gate is behind the racer now: none has seconds left to charge.
  if (flags & flagFinished) finishSlalom(0, gates.size());
}

void SlopeWarden::finishSlalom(unsigned index, size_t firstGateAhead) {
  results[index] = raceSeconds();
  for (size_t g = firstGateAhead; g < gates.size(); ++g) {
    results[index] += gates[g]->getTimer();
    gates[g]->setActive(false);
    gates[g]->setTimer(0.0f);
  }
  const auto missed = std::count_if(gates.begin(), gates.end(),
                                    [](const auto& gate) { return gate->getStatus() & Gate::kStatusTimedOut; });
  results[index] += kMissedGatePenalty * static_cast<int>(missed);
  if (results[index] <= slalomRecord.value) storeRecord(slalomRecord, results[index], players[index]->getName());
}
