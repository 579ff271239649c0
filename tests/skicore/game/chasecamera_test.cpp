/*
 * Checks the arithmetic of the race camera: the offset chosen for a mode, the easing of a pending
 * rotation into the current angles, the wrapping of angles, and the position and pitch worked out
 * from racer, offset, yaw and ground. Angles are in degrees. The ground is passed in as a function
 * that gives a point's height above it, so each test can shape its own terrain.
 */
#include "skicore/game/chasecamera.h"
#include "tests/support/captured_streams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace chasecamera;

TEST(CameraModes, OffsetsOfTheThreeModesAndTheHeadCamFallback) {
  struct Case {
    int mode;
    Vector3 offset;
    bool isKnown;
  };
  const Case cases[] = {
      {1, {0.0f, 1.5f, 5.0f}, true},   {2, {0.0f, 3.0f, 10.0f}, true}, {4, {0.0f, 6.0f, 20.0f}, true},
      {3, {0.0f, 3.0f, 10.0f}, false}, {0, {0.0f, 3.0f, 10.0f}, false}, {-1, {0.0f, 3.0f, 10.0f}, false},
  };
  for (const Case& c : cases) {
    // Made anew for each mode, so a message from one case cannot count for the next. The unknown
    // modes get the offset of mode 2 and a message on the error stream.
    testsupport::CapturedStreams streams;
    EXPECT_EQ(offsetForMode(c.mode), c.offset) << "mode " << c.mode;
    EXPECT_EQ(streams.err(), c.isKnown ? "" : "Falscher Kamera-Winkel! Verwende Head-Cam!\n") << "mode " << c.mode;
    EXPECT_EQ(streams.out(), "");
  }
}

TEST(CameraEasing, TurnsAtSixtyDegreesPerSecondAboutEachAxis) {
  // A race start leaves (0, -175, 0) pending: 0.96 degrees a 16 ms frame.
  Vector3 pending(0.0f, -175.0f, 0.0f);
  Vector3 angles;
  easeRotation(pending, angles, 0.016f);
  EXPECT_FLOAT_EQ(angles.y, -0.96f);
  EXPECT_FLOAT_EQ(pending.y, -175.0f + 0.96f);
  EXPECT_EQ(angles.x, 0.0f);
  EXPECT_EQ(angles.z, 0.0f);

  // Starts at 1 for the step taken above. After 182 full steps 174.72 degrees are done, and the
  // 183rd applies the remaining 0.28 whole, which leaves pending at exactly zero and lets the loop
  // end.
  int frames = 1;
  while (pending.y != 0.0f && frames < 1000) {
    easeRotation(pending, angles, 0.016f);
    ++frames;
  }
  // 175 / 0.96 = 182.3 frames, about 2.92 s.
  EXPECT_EQ(frames, 183);
  EXPECT_NEAR(angles.y, -175.0f, 1e-3f);
}

TEST(CameraEasing, ARemainderBelowTheStepIsAppliedAtOnceOnEveryAxis) {
  Vector3 pending(0.5f, -0.5f, 30.0f);
  Vector3 angles(10.0f, 20.0f, 30.0f);
  easeRotation(pending, angles, 0.1f);  // a step of 6 degrees
  // x and y hold half a degree, less than the step, and are used up. z gives 6 of its 30 degrees
  // and keeps 24.
  EXPECT_EQ(pending, Vector3(0.0f, 0.0f, 24.0f));
  EXPECT_EQ(angles, Vector3(10.5f, 19.5f, 36.0f));
}

TEST(CameraWraps, PendingRotationWrapsBothWaysOnceAndMenuAnglesOnlyFromAbove) {
  struct Case {
    float angle;
    float pending;
    float menu;
  };
  // At most one turn is taken off or added: 600 becomes 240 and not -120. Exactly 180 and -180
  // stay as they are.
  const Case cases[] = {
      {180.0f, 180.0f, 180.0f},   {180.5f, -179.5f, -179.5f}, {-180.0f, -180.0f, -180.0f},
      {-180.5f, 179.5f, -180.5f}, {600.0f, 240.0f, 240.0f},   {-600.0f, -240.0f, -600.0f},
      {0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(wrapPendingRotation({c.angle, 0.0f, 0.0f}).x, c.pending) << c.angle;
    EXPECT_FLOAT_EQ(wrapPendingRotation({0.0f, c.angle, 0.0f}).y, c.pending) << c.angle;
    EXPECT_FLOAT_EQ(wrapPendingRotation({0.0f, 0.0f, c.angle}).z, c.pending) << c.angle;
    EXPECT_FLOAT_EQ(wrapMenuAngles({c.angle, 0.0f, 0.0f}).x, c.menu) << c.angle;
    EXPECT_FLOAT_EQ(wrapMenuAngles({0.0f, c.angle, 0.0f}).y, c.menu) << c.angle;
    EXPECT_FLOAT_EQ(wrapMenuAngles({0.0f, 0.0f, c.angle}).z, c.menu) << c.angle;
  }
}

// Level ground at height zero, so a point's height above it is its own y.
float flatGround(Vector3 p) { return p.y; }

constexpr float kPi = 3.14159265f;
float degrees(float radians) { return radians * 180.0f / kPi; }

TEST(ChaseView, StandsBehindTheRacerTurnedAgainstTheYaw) {
  const Vector3 racer(100.0f, 50.0f, -20.0f);
  const Vector3 headCam(0.0f, 3.0f, 10.0f);
  const ChaseView straight = chaseView(racer, headCam, 0.0f, flatGround, false);
  EXPECT_EQ(straight.camera, racer + headCam);

  // Turned by -90 degrees about y, the offset's +z becomes -x.
  const ChaseView turned = chaseView(racer, headCam, 90.0f, flatGround, false);
  // The 10 m behind the racer now come off x, 100 - 10 = 90, and z is back at the racer's own -20.
  EXPECT_NEAR(turned.camera.x, 90.0f, 1e-4f);
  EXPECT_NEAR(turned.camera.y, 53.0f, 1e-4f);
  EXPECT_NEAR(turned.camera.z, -20.0f, 1e-4f);
}

TEST(ChaseView, LooksDownAtLeastFortyDegreesUntilTheFinish) {
  struct Case {
    Vector3 offset;
    bool isFinished;
    float pitch;
  };
  // The pitch is the angle whose tangent is height over horizontal distance. 3 over 10 falls below
  // the 40 degree minimum, 50 over 10 lies above it.
  const float headCamPitch = degrees(std::atan(3.0f / 10.0f));  // about 16.7
  const float steepPitch = degrees(std::atan(50.0f / 10.0f));   // about 78.7
  const Case cases[] = {
      {{0.0f, 3.0f, 10.0f}, false, 40.0f},
      {{0.0f, 3.0f, 10.0f}, true, headCamPitch},
      {{0.0f, 50.0f, 10.0f}, false, steepPitch},
      // Looking up at the racer is still an unsigned angle, and clamped.
      {{0.0f, -3.0f, 10.0f}, false, 40.0f},
      {{0.0f, -3.0f, 10.0f}, true, headCamPitch},
  };
  // A height of 100 everywhere keeps the lift out of the ground from changing the pitch, even for
  // the camera 3 m below the racer.
  const auto highAboveGround = [](Vector3) { return 100.0f; };
  for (const Case& c : cases) {
    const ChaseView view = chaseView(Vector3(), c.offset, 0.0f, highAboveGround, c.isFinished);
    EXPECT_NEAR(view.pitch, c.pitch, 1e-3f) << c.offset.y << (c.isFinished ? " finished" : "");
  }
}

TEST(ChaseView, ACameraUnderTheGroundIsLiftedHalfAMetreAboveIt) {
  // The ground lies 5 m above the racer at the camera's place: 2 m above the
  // HeadCam position.
  const auto hill = [](Vector3 p) { return p.y - 5.0f; };
  const Vector3 headCam(0.0f, 3.0f, 10.0f);
  // The camera at 3 m is 2 m under the ground, so it rises by 2.5 m to 5.5 m, and the pitch
  // follows from the lifted place. The race counts as finished here, or the 40 degree minimum
  // would hide the pitch of about 28.8.
  const ChaseView view = chaseView(Vector3(), headCam, 0.0f, hill, true);
  EXPECT_FLOAT_EQ(view.camera.y, 5.5f);
  EXPECT_FLOAT_EQ(hill(view.camera), 0.5f);
  EXPECT_NEAR(view.pitch, degrees(std::atan(5.5f / 10.0f)), 1e-3f);

  // Half a metre up already, or higher: no lift.
  const auto justAbove = [](Vector3 p) { return p.y - 2.5f; };
  EXPECT_FLOAT_EQ(chaseView(Vector3(), headCam, 0.0f, justAbove, true).camera.y, 3.0f);
}

}  // namespace
