// The frame: time, camera easing, then one step of the race with the chase
// camera, or the menu over the turning mountain; the network work and the
// head-up display close every frame.
#include "skicore/game/slopewarden.h"

#include "platform/clock.h"
#include "skicore/world/obstacledrawing.h"
#include "skicore/world/particleemitter.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/player.h"
#include "skicore/racers/racersinview.h"
#include "skicore/racers/racerlimits.h"
#include "skicore/game/chasecamera.h"

#include <GL/gl.h>

namespace {

// The menu background, and the chase camera after the finish, circle at this rate.
constexpr float kSpinDegreesPerSecond = 15.0f;

// The arrow to the next gate floats this high above the racer and is drawn
// pointing along -z.
const Vector3 kArrowLift(0.0f, 2.6f, 0.0f);
const Vector3 kArrowDirection(0.0f, 0.0f, -1.0f);

// Where the figure stands beside the menu, in eye space.
const Vector3 kPreviewPlace(1.5f, -1.0f, -6.0f);
constexpr float kPreviewTilt = 10.0f;

void translate(Vector3 v) { glTranslatef(v.x, v.y, v.z); }

// About x, then y, then z.
void rotateByAngles(Vector3 angles) {
  glRotatef(angles.x, 1.0f, 0.0f, 0.0f);
  glRotatef(angles.y, 0.0f, 1.0f, 0.0f);
  glRotatef(angles.z, 0.0f, 0.0f, 1.0f);
}

}  // namespace

void SlopeWarden::tick() {
  waitForNextFrame();
  beginPeerFrame();
  chasecamera::easeRotation(pendingRotation, cameraAngles, frameTime);

  glPushMatrix();
  if (isPlaying()) {
    tickRace();
  } else {
    tickMenu();
  }
  glPopMatrix();

  settleRecords();
  if (flags & flagNetwork) sendPlayerStates(frameTime);
  peerLog.tellHeldBack();
  connections.tick(frameTime, (flags & flagServer) != 0);
  drawOverlay();
}

// A busy wait: a frame lasts at least one millisecond of the clock, and there
// is no upper bound.
void SlopeWarden::waitForNextFrame() {
  int32_t now = platform::clockMs();
  while (now == lastTick) now = platform::clockMs();
  frameTime = static_cast<float>(platform::elapsedMs(lastTick, now)) / 1000.0f;
  lastTick = now;
}

void SlopeWarden::rotateCamera(float x, float y, float z) {
  const Vector3 turn(x, y, z);
  if (flags & flagMenu) {
    menuCameraAngles = chasecamera::wrapMenuAngles(menuCameraAngles + turn);
  } else {
    pendingRotation = chasecamera::wrapPendingRotation(pendingRotation + turn);
  }
}

void SlopeWarden::addWorldOffset(float x, float y, float z) { worldOffset += Vector3(x, y, z); }

void SlopeWarden::tickRace() {
  // The countdown ends before the simulation of the same frame.
  if (flags & flagCountdown) runCountdown();
  simulate();

  const Vector3 p = viewedRacer().getPosition();
  setChaseCamera(p);
  drawScene(p);
  if (flags & flagSlalom) drawSlalom(p);
  if (flags & flagFinished) rotateCamera(0.0f, kSpinDegreesPerSecond * frameTime, 0.0f);
}

void SlopeWarden::runCountdown() {
  countdown -= frameTime;
  if (countdown > 0.0f) return;
  countdown = 0.0f;
  flags &= ~static_cast<uint32_t>(flagCountdown);
  downhillRaceRecord = freestyleRaceRecord = RaceRecord();
  raceStartMs = platform::clockMs();
  for (unsigned i = 0; i < players.size(); ++i) {
    startClocks[i] = *raceStartMs;
    results[i] = 0.0;
    finishes[i].startRun();
    players[i]->restart(0.0f);
    acceleratePlayer(kSetOffSpeed, i);
  }
}

// A world point w is drawn at shake - offset + worldOffset
// + Rx(pitch) Rx(ax) Ry(ay) Rz(az) (w - p): the racer sits in front of the eye,
// and the world turns around it with the camera angles.
void SlopeWarden::setChaseCamera(Vector3 p) {
  translate(cameraShake);
  translate(Vector3() - cameraOffset);
  translate(worldOffset);
  const chasecamera::ChaseView view = chasecamera::chaseView(
      p, cameraOffset, cameraAngles.y, [this](Vector3 q) { return terrain->getHeightAboveGround(q); },
      (flags & flagFinished) != 0);
  glRotatef(view.pitch, 1.0f, 0.0f, 0.0f);
  rotateByAngles(cameraAngles);
  translate(Vector3() - p);
}

// Not flushed in the middle of the frame: Mesa 22.3's llvmpipe frees a
// finished part's fence after a check without its lock, while its renderer
// thread may still be signalling it, and that write into freed memory broke
// the heap of games that raced on a loaded machine.
void SlopeWarden::drawScene(Vector3 p) {
  terrain->drawVisible(p);
  emitter->update(frameTime);
  drawRacersInView(players);
  drawObstaclesInView(obstacles);
}

// The gates stand still during the countdown: the current one's time does not
// run and none can be passed.
void SlopeWarden::drawSlalom(Vector3 p) {
  for (auto& gate : gates) gate->draw();
  auto hasCurrentGate = [this] { return currentGate >= 0 && currentGate < static_cast<int32_t>(gates.size()); };
  if (!(flags & flagCountdown)) {
    if (hasCurrentGate()) gates[currentGate]->tick(frameTime);
    updateGates();
  }
  if (!(flags & flagFinished) && hasCurrentGate()) drawGateArrow(p, gates[currentGate]->getPosition());
}

void SlopeWarden::drawGateArrow(Vector3 p, Vector3 gatePosition) {
  const Vector3 d = gatePosition - p;
  const Vector3 axis = Vector3::cross(d, kArrowDirection);
  const float angle = d.angleTo(kArrowDirection);
  glPushMatrix();
  translate(p);
  translate(kArrowLift);
  glRotatef(angle, axis.x, axis.y, axis.z);
  // Without course lists the name base + 1 would be some other object's list.
  const unsigned arrowList = gateListBase + 1;
  if (gateListBase != 0 && glIsList(arrowList)) glCallList(arrowList);
  glPopMatrix();
}

void SlopeWarden::tickMenu() {
  // A client's labels follow the discipline and daytime the host's messages set.
  if (lobby) lobby->setMode(flags & Lobby::kModeMask);
  rotateCamera(0.0f, kSpinDegreesPerSecond * frameTime, 0.0f);
  drawMenuBackground();
  // The background's turn about the vertical stays on the matrix for the
  // menu: the credits board and the lobby's figures turn with the mountain.
  glRotatef(menuCameraAngles.y, 0.0f, 1.0f, 0.0f);
  rootMenu.draw();
  if (flags & flagPreview) drawPreview();
}

// The whole mountain from its one list; the race's visible-cell list stays as it is.
void SlopeWarden::drawMenuBackground() {
  glPushMatrix();
  translate(Vector3() - menuCameraPosition);
  translate(worldOffset);
  rotateByAngles(menuCameraAngles);
  terrain->draw();
  glPopMatrix();
}

// The viewed racer's figure turning beside the menu: its own placement on the
// slope is undone, so it stands upright in front of the eye.
void SlopeWarden::drawPreview() {
  Player& racer = viewedRacer();
  glPushMatrix();
  glLoadIdentity();
  translate(kPreviewPlace);
  glRotatef(kPreviewTilt, 1.0f, 0.0f, 0.0f);
  rotateByAngles(menuCameraAngles);

  const Vector3 a = racer.getAirHeading();
  const Vector3 r = racer.getRotation();
  float tilt = a.angleTo(Vector3(a.x, 0.0f, a.z));
  if (a.y > 0.0f) tilt = -tilt;
  glRotatef(-tilt, 0.0f, 0.0f, 1.0f);
  glRotatef(-r.x, 1.0f, 0.0f, 0.0f);
  glRotatef(-r.y, 0.0f, 1.0f, 0.0f);
  glRotatef(-r.z, 0.0f, 0.0f, 1.0f);
  translate(Vector3() - racer.getPosition());
  racer.draw();
  glPopMatrix();
}
