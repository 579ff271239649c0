/*
 * Drives racers through their physics in small steps and checks speed, heading, jumps, landings,
 * crashes and stops, then copies, looks and drawing. A probe class lets the tests set and read
 * timers and vertical speed directly, so one rule can be tried without riding up to it. Longer
 * rides use a simple ground that moves the racer and supplies its height and normal. In a frame,
 * update handles heading, motion and timers, while fall handles gravity, charge and landing.
 * Vertical speed counts downwards, so a negative one means rising.
 */
#include "skicore/racers/boarder.h"
#include "skicore/racers/carver.h"
#include "skicore/racers/player.h"
#include "tests/support/captured_streams.h"
#include "tests/skicore/racers/racer_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>

namespace {

using racertest::Ground;
using racertest::isFinite;
using racertest::ProbePlayer;

// A hundredth of a second per frame, so 100 frames make one second in the loops below.
constexpr float kFrame = 0.01f;

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() { racer.setName("Lina"); }
  // Declared before the racer and so destroyed after it, which means the racer's farewell line is
  // still captured.
  testsupport::CapturedStreams streams;  // the racers' console lines
  ProbePlayer racer;
};

TEST_F(PlayerTest, FliesAfterThreeTenthsOfASecondAtWalkingPace) {
  const struct {
    // Both limits count as reached: 0.3 s at 1.4 m/s flies, while 0.29 s at 20 m/s or 5 s at 1.39
    // m/s does not.
    float airTime, speed;
    bool isFlying;
  } cases[] = {{0.3f, 1.4f, true}, {0.29f, 20.0f, false}, {5.0f, 1.39f, false}, {0.0f, 30.0f, false}};
  for (const auto& c : cases) {
    racer.airTime = c.airTime;
    racer.setSpeed(c.speed);
    EXPECT_EQ(racer.isFlying(), c.isFlying) << c.airTime << " s at " << c.speed;
  }
}

TEST_F(PlayerTest, SpeedLimits) {
  racer.setSpeed(-3.0f);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  // setSpeed has a floor at 0 but no ceiling. The ceiling of 55.5 belongs to accelerate, so 50 +
  // 10 ends at 55.5.
  racer.setSpeed(60.0f);
  EXPECT_EQ(racer.getSpeed(), 60.0f);
  // NaN fails every ordered comparison, so a plain clamp could let it through.
  racer.setSpeed(NAN);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  racer.setSpeed(50.0f);
  racer.accelerate(10.0f);
  EXPECT_EQ(racer.getSpeed(), 55.5f);
  racer.accelerate(-60.0f);
  EXPECT_EQ(racer.getSpeed(), 0.0f);

  racer.setSpeed(60.0f);
  racer.crashTimer = 1.0f;  // crashed: no acceleration, but still the clamp
  racer.accelerate(5.0f);
  EXPECT_EQ(racer.getSpeed(), 55.5f);
  racer.crashTimer = 0.0f;

  // A stop after 0 seconds takes hold at once, and from then on setting a speed has no effect.
  racer.stop(0.0f);
  racer.setSpeed(5.0f);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
}

TEST_F(PlayerTest, TurnsHeadingFigureAndYaw) {
  // A new racer heads along -x, and a quarter turn brings it to +z.
  racer.turn(90.0f);
  EXPECT_NEAR(racer.getHeading().x, 0.0f, 1e-6f);
  EXPECT_NEAR(racer.getHeading().z, 1.0f, 1e-6f);
  EXPECT_EQ(racer.getRotation().y, 90.0f);
  EXPECT_EQ(racer.getYaw(), 90.0f);

  // Yaw is brought back only once it is below 0 or above 360. That is why 360 stays 360, while
  // -360 ends at 0.
  const struct {
    float degrees, yaw;
  } cases[] = {{370.0f, 10.0f}, {-10.0f, 350.0f}, {360.0f, 360.0f}, {-360.0f, 0.0f}};
  for (const auto& c : cases) {
    ProbePlayer other;
    other.turn(c.degrees);
    EXPECT_EQ(other.getYaw(), c.yaw) << c.degrees;
  }
}

TEST_F(PlayerTest, BoostStartsOnlyOnTheGroundMovingAndEmpty) {
  const struct {
    const char* name;
    float airTime, speed, charge;
    bool starts;
  } cases[] = {
      {"on the ground at 1.4 m/s", 0.0f, 1.4f, 0.0f, true},
      {"in the air", 0.01f, 10.0f, 0.0f, false},
      {"too slow", 0.0f, 1.39f, 0.0f, false},
      {"a charge still running", 0.0f, 10.0f, -1.0f, false},
  };
  for (const auto& c : cases) {
    ProbePlayer p;
    p.airTime = c.airTime;
    p.setSpeed(c.speed);
    // Charge is kept as a negative number, so -1 stands for a boost already begun.
    p.boostCharge = c.charge;
    p.startBoost();
    // Direction -1 means charging, 0 idle and +1 running back.
    EXPECT_EQ(p.boostDirection, c.starts ? -1 : 0) << c.name;
    // A refused start must leave a running charge as it is.
    EXPECT_EQ(p.boostCharge, c.starts ? 0.0f : c.charge) << c.name;
  }
}

TEST_F(PlayerTest, ChargeFillsInABitOverOneAndAHalfSecondsThenRunsBack) {
  const Ground flat{0.0f, 0.0f};
  racer.setSpeed(5.0f);
  racer.startBoost();
  float peak = 0.0f;
  // 1.6 seconds, just enough for the charge to reach its full value and turn round.
  for (int frame = 0; frame < 160; ++frame) {
    racer.fall(kFrame, flat.heightAbove(racer.getPosition()));
    // The top is passed inside the loop, so it has to be caught frame by frame.
    peak = std::max(peak, racer.getBoost());
  }
  EXPECT_EQ(peak, 1.0f);
  EXPECT_EQ(racer.boostDirection, +1);
  EXPECT_LT(racer.getBoost(), 1.0f);
  for (int frame = 0; frame < 160; ++frame) racer.fall(kFrame, flat.heightAbove(racer.getPosition()));
  EXPECT_EQ(racer.boostDirection, 0);
  EXPECT_EQ(racer.getBoost(), 0.0f);
  // A charge that runs out on the ground is not a jump.
  EXPECT_FALSE(racer.takeJumped());
}

TEST_F(PlayerTest, LeavingTheGroundReleasesTheChargeOnce) {
  racer.setSpeed(8.0f);
  racer.startBoost();
  // Half a second at height 0 keeps the racer on the ground, so the charge builds up and is not
  // released yet.
  for (int frame = 0; frame < 50; ++frame) racer.fall(kFrame, 0.0f);
  ASSERT_LT(racer.boostCharge, -4.0f);
  const float before = racer.verticalSpeed;
  racer.fall(kFrame, 10.0f);  // the ground falls away
  const float charge = racer.boostCharge;  // this frame's charging included
  // Gravity adds 0.0981 downwards and the negative charge is added on top, which turns the motion
  // upwards.
  EXPECT_FLOAT_EQ(racer.verticalSpeed, before + kFrame * 9.81f + charge);
  EXPECT_TRUE(racer.takeJumped());
  // Asking clears the flag, so one jump is reported once.
  EXPECT_FALSE(racer.takeJumped());
  EXPECT_EQ(racer.boostDirection, 0);
  racer.fall(kFrame, 10.0f);
  EXPECT_FALSE(racer.takeJumped());
  EXPECT_EQ(racer.boostCharge, charge);  // the charge value itself stays
}

TEST_F(PlayerTest, DropUsesTheSpeedBeforeTheUpwardDamping) {
  racer.setSpeed(10.0f);
  racer.airTime = 1.0f;  // flying
  racer.verticalSpeed = -20.0f;
  racer.fall(0.1f, 50.0f);
  // -20 + 0.981 is -19.019. The racer rises 1.9019 m in this frame by that speed, and only then is
  // the speed halved to about -9.51.
  const float vs = -20.0f + 0.1f * 9.81f;
  EXPECT_FLOAT_EQ(racer.getPosition().y, -vs * 0.1f);  // rose by the undamped speed
  EXPECT_FLOAT_EQ(racer.verticalSpeed, vs / 2.0f);
  racer.verticalSpeed = -30.0f;
  racer.setSpeed(5.0f);
  racer.fall(0.1f, 50.0f);
  EXPECT_EQ(racer.verticalSpeed, 5.0f);  // sinks at its ground speed
}

TEST_F(PlayerTest, ASlowHopNeverFlies) {
  racer.setSpeed(1.39f);
  racer.setHeading(Vector3(0.0f, 0.0f, 1.0f));  // a landing this far off would crash
  // Half a second in the air is past the 0.3 s limit, but 1.39 m/s stays below walking pace, so it
  // does not count as flying.
  for (int frame = 0; frame < 50; ++frame) racer.fall(kFrame, 5.0f);
  EXPECT_FALSE(racer.isFlying());
  racer.verticalSpeed = -5.0f;
  racer.fall(kFrame, 5.0f);
  EXPECT_GT(racer.verticalSpeed, -5.0f);  // no damping: only gravity
  EXPECT_FLOAT_EQ(racer.verticalSpeed, -5.0f + kFrame * 9.81f);
  // A height below zero means the ground was reached. The heading is 90 degrees or more off the
  // old motion, yet without flying there is no crash check, only the air time is reset.
  racer.fall(kFrame, -0.5f);
  EXPECT_EQ(racer.crashTimer, 0.0f);
  EXPECT_EQ(racer.airTime, 0.0f);
}

TEST_F(PlayerTest, LandingFarOffTheMotionCrashes) {
  const struct {
    Vector3 heading;
    bool crashes;
  } cases[] = {
      {{0.0f, 0.0f, 1.0f}, false},                                   // exactly 90 degrees off
      {{-std::cos(1.745329f), 0.0f, std::sin(1.745329f)}, true},      // 100 degrees off
      {{-std::cos(1.396263f), 0.0f, std::sin(1.396263f)}, false},     // 80 degrees off
  };
  for (const auto& c : cases) {
    ProbePlayer p;
    p.setSpeed(10.0f);
    // Air time and speed together make the racer count as flying, which the landing check needs.
    p.airTime = 1.0f;
    // The direction of motion through the air. The angle between it and the heading decides about
    // the crash, and exactly 90 degrees is still allowed.
    p.setAirHeading(Vector3(-1.0f, 0.0f, 0.0f));
    p.setHeading(c.heading);
    p.fall(kFrame, -0.1f);
    EXPECT_EQ(p.crashTimer > 0.0f, c.crashes) << c.heading.x << "/" << c.heading.z;
    EXPECT_EQ(p.airTime, 0.0f);
  }
}

TEST_F(PlayerTest, LandingFacingDownhillGainsSpeed) {
  const float down = std::sin(Ground::radians(30.0f));
  const struct {
    // With 10 m/s and a fall of 20 m/s, 30 degrees downhill gives 6.67 + 3.33 = 10, and 30 degrees
    // uphill gives 6.67 - 3.33 = 3.33. On the level the fall adds nothing.
    Vector3 heading;
    float expected;
  } cases[] = {
      {{-1.0f, 0.0f, 0.0f}, 10.0f},  // level: speed unchanged
      // a third of a right angle: a third of the speed goes, a sixth of the fall comes in
      {{-std::cos(Ground::radians(30.0f)), -down, 0.0f}, 10.0f * 2.0f / 3.0f + 20.0f / 3.0f / 2.0f},
      {{-std::cos(Ground::radians(30.0f)), down, 0.0f}, 10.0f * 2.0f / 3.0f - 20.0f / 3.0f / 2.0f},
  };
  for (const auto& c : cases) {
    ProbePlayer p;
    p.setSpeed(10.0f);
    p.airTime = 1.0f;
    p.setHeading(c.heading);
    // Motion and heading agree, so no crash interferes with the speed.
    p.setAirHeading(c.heading);
    p.verticalSpeed = 20.0f - kFrame * 9.81f;  // 20 m/s once gravity is added
    p.fall(kFrame, -0.1f);
    EXPECT_NEAR(p.getSpeed(), c.expected, 1e-3f) << c.heading.y;
    EXPECT_EQ(p.boostDirection, 0);
  }
}

TEST_F(PlayerTest, CrashThrowsTheRacerAndItSetsOffAgain) {
  racer.setSpeed(4.0f);
  racer.crash(Vector3(1.0f, 0.0f, 0.0f));
  // The argument is the place of the obstacle. The racer is thrown straight away from it, as many
  // metres as its speed was, here 4.
  EXPECT_EQ(racer.getPosition(), Vector3(-4.0f, 0.0f, 0.0f));
  EXPECT_EQ(racer.crashTimer, 3.0f);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  EXPECT_EQ(streams.log(), "Lina: *CRASH!* (diff.len: 4) \n");

  // One second goes by, so the timer is down to about 2 and the next crash visibly sets it back to
  // 3.
  for (int frame = 0; frame < 100; ++frame) racer.update(kFrame, Vector3());
  racer.crash(Vector3(-4.0f, 0.0f, 5.0f));  // already down: one metre
  // The obstacle lies on the +z side, so the racer moves to z = -1. Its speed is 0 by now, and one
  // metre is the distance used instead.
  EXPECT_EQ(racer.getPosition(), Vector3(-4.0f, 0.0f, -1.0f));
  EXPECT_EQ(racer.crashTimer, 3.0f);

  racer.verticalSpeed = -10.0f;
  racer.fall(kFrame, 5.0f);
  EXPECT_EQ(racer.verticalSpeed, -1.0f);  // a crashed racer rises no faster than 1 m/s

  // A racer that is down cannot pick up speed.
  racer.accelerate(5.0f);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  // 2.99 of the 3 seconds. The larger step that follows goes clearly past the end, so the result
  // does not hang on rounding in the sum of small steps.
  for (int frame = 0; frame < 299; ++frame) racer.update(kFrame, Vector3());
  EXPECT_GT(racer.crashTimer, 0.0f);
  racer.update(0.05f, Vector3());
  EXPECT_EQ(racer.crashTimer, 0.0f);
  // It sets off again at 1.4 m/s, the same pace that flying and boosting ask for.
  EXPECT_FLOAT_EQ(racer.getSpeed(), 1.4f);
}

TEST_F(PlayerTest, ACrashWhileStoppedIsIgnored) {
  racer.stop(0.0f);
  // No throw either: the position must stay at the origin.
  racer.crash(Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(racer.crashTimer, 0.0f);
  EXPECT_EQ(racer.getPosition(), Vector3());
}

TEST_F(PlayerTest, StopCountdownAndRestart) {
  racer.setSpeed(5.0f);
  racer.stop(2.5f);
  EXPECT_EQ(streams.out(), "Lina: Stop in 2.5 seconds...\n");
  // 2.4 of the 2.5 seconds, then 0.2 more. The margin on both sides absorbs rounding.
  for (int frame = 0; frame < 240; ++frame) racer.update(kFrame, Vector3());
  EXPECT_FALSE(racer.isStopped());
  for (int frame = 0; frame < 20; ++frame) racer.update(kFrame, Vector3());
  EXPECT_TRUE(racer.isStopped());
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  EXPECT_EQ(streams.out(), "Lina: Stop in 2.5 seconds...\nLina has stopped.\n");

  streams.clear();
  racer.restart(1.0f);
  // A restart with a delay leaves the racer stopped for now and prints nothing.
  EXPECT_TRUE(racer.isStopped());
  EXPECT_EQ(streams.out(), "");
  // Set before the restart takes effect, because the restart copies the heading into the air
  // heading.
  racer.setHeading(Vector3(0.0f, 0.0f, -1.0f));
  racer.restart(0.0f);
  EXPECT_FALSE(racer.isStopped());
  EXPECT_EQ(racer.getAirHeading(), Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(streams.out(), "Lina was restarted.\n");
  racer.stop(2.0f);
  // The captured text still holds the restart line, as it was not cleared in between.
  EXPECT_EQ(streams.out(), "Lina was restarted.\nLina: Stop in 2 seconds...\n");
}

TEST_F(PlayerTest, HeadingBendsToThePlane) {
  const Ground slope{30.0f, 30.0f};
  const Vector3 n = slope.normalAt(Vector3(10, 0, 0));
  // Along the fall line the heading takes the full slope of the fall line.
  racer.update(kFrame, n);
  const Vector3 bent = racer.getHeading();
  // The level heading of length 1 gets a drop of 0.5, the sine of 30 degrees, and is then
  // normalized: 0.5 / sqrt(1 + 0.25) is about 0.447.
  EXPECT_NEAR(bent.y, -0.5f / std::sqrt(1.25f), 1e-5f);
  EXPECT_LT(bent.x, 0.0f);
  // Across it, none.
  ProbePlayer across;
  across.setHeading(Vector3(0.0f, 0.0f, 1.0f));
  across.update(kFrame, n);
  EXPECT_NEAR(across.getHeading().y, 0.0f, 1e-6f);
  // Against it, the opposite slope.
  ProbePlayer uphill;
  uphill.setHeading(Vector3(1.0f, 0.0f, 0.0f));
  uphill.update(kFrame, n);
  // Same size as going down, with the sign turned.
  EXPECT_NEAR(uphill.getHeading().y, 0.5f / std::sqrt(1.25f), 1e-5f);
}

TEST_F(PlayerTest, NoGroundNormalOrLevelGroundLeavesTheHeading) {
  // A zero normal stands for no ground below. With level ground there is no fall line to bend
  // towards, and normalizing one would divide by zero.
  for (Vector3 n : {Vector3(), Vector3(0.0f, 1.0f, 0.0f)}) {
    ProbePlayer p;
    p.setHeading(Vector3(-0.8f, -0.6f, 0.0f));
    p.setSpeed(2.0f);
    p.update(0.5f, n);
    EXPECT_EQ(p.getHeading(), Vector3(-0.8f, -0.6f, 0.0f));
    // The heading drops by 0.6, and over half a second this adds 0.3 to the speed of 2.
    EXPECT_FLOAT_EQ(p.getSpeed(), 2.3f);  // the rest of update runs as usual
    EXPECT_TRUE(isFinite(p.getPosition()));
  }
}

TEST_F(PlayerTest, NoNaNOnLevelGroundOrWithAVerticalHeading) {
  const Ground flat{0.0f, 0.0f};
  racer.setSpeed(10.0f);
  for (int frame = 0; frame < 200; ++frame) flat.step(racer, kFrame);
  EXPECT_TRUE(isFinite(racer.getHeading()));
  EXPECT_TRUE(isFinite(racer.getPosition()));

  ProbePlayer upright;  // a heading with no horizontal part, as a peer may send
  upright.setHeading(Vector3(0.0f, 1.0f, 0.0f));
  upright.setAirHeading(Vector3(0.0f, -1.0f, 0.0f));
  upright.setSpeed(10.0f);
  upright.airTime = 1.0f;
  // A tilted normal makes update bend a heading whose horizontal part has length zero.
  upright.update(kFrame, Vector3(0.3f, 0.9f, 0.1f));
  upright.fall(kFrame, -1.0f);  // lands
  EXPECT_TRUE(std::isfinite(upright.getSpeed()));
  EXPECT_TRUE(isFinite(upright.getHeading()));
  EXPECT_TRUE(isFinite(upright.getPosition()));
  // Nothing is compared afterwards: drawing such a racer just has to come to an end.
  upright.draw();
}

TEST_F(PlayerTest, SlidesDownTheFallLineAndBrakes) {
  const Ground slope{30.0f, 30.0f};
  // Put exactly on the surface, so the ride does not begin with a fall.
  racer.setPosition(Vector3(100.0f, slope.heightAt(100.0f), 0.0f));
  for (int frame = 0; frame < 500; ++frame) slope.step(racer, kFrame);
  // Close to half a metre per second per second along a 30-degree fall line.
  EXPECT_NEAR(racer.getSpeed(), 2.4f, 0.1f);
  EXPECT_LT(racer.getPosition().x, 100.0f);
  EXPECT_NEAR(slope.heightAbove(racer.getPosition()), 0.0f, 0.05f);
  EXPECT_FALSE(racer.isFlying());

  const float before = racer.getSpeed();
  for (int frame = 0; frame < 50; ++frame) {  // braking at 4 m/s per second
    // Braking is a negative acceleration scaled by the frame time, 0.04 m/s in each frame.
    racer.accelerate(-4.0f * kFrame);
    slope.step(racer, kFrame);
  }
  // Half a second of braking takes 2 m/s away, while the slope gives about 0.25 back.
  EXPECT_NEAR(racer.getSpeed(), before - 2.0f + 0.25f, 0.05f);
}

TEST_F(PlayerTest, SteersAtItsRateTimesTheFrameTime) {
  const Ground slope{20.0f, 20.0f};
  racer.setPosition(Vector3(50.0f, slope.heightAt(50.0f), 0.0f));
  racer.setSpeed(5.0f);
  for (int frame = 0; frame < 100; ++frame) {  // one second at 45 degrees per second
    // 0.45 degrees a frame, which makes 45 after 100 frames.
    racer.turn(45.0f * kFrame);
    slope.step(racer, kFrame);
  }
  EXPECT_NEAR(racer.getYaw(), 45.0f, 1e-3f);
  EXPECT_NEAR(racer.getRotation().y, 45.0f, 1e-3f);
  const Vector3 h = racer.getHeading();
  // Measures the horizontal heading from -x towards +z, the way yaw counts, so figure and motion
  // must have turned together.
  EXPECT_NEAR(std::atan2(h.z, -h.x) * 180.0f / 3.1415927f, 45.0f, 1.0f);
  EXPECT_GT(racer.getPosition().z, 0.5f);
}

// Over a crest the ground falls away: the racer flies, lands further down
// and goes on; a charged jump at the crest lifts it.
TEST_F(PlayerTest, JumpsOverACrestFliesAndLands) {
  const Ground crest{5.0f, 40.0f};
  racer.setPosition(Vector3(20.0f, crest.heightAt(20.0f), 0.0f));
  racer.setSpeed(15.0f);
  bool hasFlown = false, hasJumped = false, isLanded = false;
  float highest = 0.0f;
  // Ten seconds at most, so a racer that never lands fails the checks below and does not loop for
  // ever.
  for (int frame = 0; frame < 1000 && !isLanded; ++frame) {
    // Asked again in every frame of this metre. That is harmless, as a start is refused while a
    // charge is running.
    if (racer.getPosition().x < 6.0f && racer.getPosition().x > 5.0f) racer.startBoost();
    crest.step(racer, kFrame);
    // takeJumped stands first on purpose: with hasJumped in front, || would skip the call after
    // the first jump and leave the flag unread.
    hasJumped = racer.takeJumped() || hasJumped;
    highest = std::max(highest, crest.heightAbove(racer.getPosition()));
    if (racer.isFlying()) hasFlown = true;
    // Not flying could also mean too slow in the air. Air time back at 0 is what shows the ground
    // was touched.
    if (hasFlown && !racer.isFlying() && racer.airTime == 0.0f) isLanded = true;
  }
  EXPECT_TRUE(hasJumped);
  EXPECT_TRUE(hasFlown);
  EXPECT_TRUE(isLanded);
  EXPECT_GT(highest, 2.0f);
  EXPECT_LT(racer.getPosition().x, 0.0f);
  EXPECT_EQ(racer.crashTimer, 0.0f);
  EXPECT_GT(racer.getSpeed(), 10.0f);
  EXPECT_EQ(racer.getBoost(), 0.0f);
}

TEST_F(PlayerTest, ReportAndGoodbyeLines) {
  racer.setPosition(Vector3(1.5f, -2.0f, 3.0f));
  racer.setSpeed(12.25f);
  racer.report();
  racer.stop(0.0f);
  racer.report();
  // Reports go to the log stream and stop messages to the standard output, so only the two reports
  // are compared here.
  EXPECT_EQ(streams.log(),
            "Lina:\tPos(1.5/-2/3) Speed(12.25) Falling(0) \n"
            "Lina (stopped):\tPos(1.5/-2/3) Speed(0) Falling(0) \n");
  streams.clear();
  { ProbePlayer p; p.setName("Tobias\x1b"); }
  // The escape byte in the name is printed as a question mark.
  EXPECT_EQ(streams.out(), "Loesche Spieler \"Tobias?\"\n");
}

TEST_F(PlayerTest, CopyTakesOverTheRacerButNotItsTimers) {
  static_assert(!std::is_copy_assignable<Player>::value, "players are never assigned");
  // Everything that a copy should take over is moved off its default first, otherwise a copy that
  // forgot it would pass.
  racer.getAvatar().setColor(Color(0.1f, 0.2f, 0.3f), BodyPart::kJacket);
  racer.setAvatarSegments(10.0f);
  racer.toggleAvatar();
  racer.turn(30.0f);
  racer.setPosition(Vector3(5, 6, 7));
  racer.setSpeed(9.0f);
  racer.verticalSpeed = 2.0f;
  racer.airTime = 0.1f;
  racer.boostCharge = -3.0f;
  racer.boostDirection = -1;
  racer.setReady(true);
  // Starts a crash timer and sets the speed to 0. Together with the pending stop below, these are
  // the timers the copy must not inherit.
  racer.crash(Vector3(5, 6, 8));
  racer.stop(4.0f);

  const LocalPlayer copy(racer);
  EXPECT_EQ(copy.getName(), "Lina");
  EXPECT_EQ(copy.getHeading(), racer.getHeading());
  EXPECT_EQ(copy.getPosition(), racer.getPosition());
  EXPECT_EQ(copy.getRotation(), racer.getRotation());
  EXPECT_EQ(copy.getYaw(), 30.0f);
  EXPECT_TRUE(copy.isReady());
  EXPECT_EQ(copy.getAvatar().getType(), kBoarderFigure);
  EXPECT_TRUE(copy.getAvatar().getColor(BodyPart::kJacket) == Color(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(copy.getAvatar().getSegments(), 10.0f);
  // The copy has a figure of its own, so later changes to one racer's look do not reach the other.
  EXPECT_NE(&copy.getAvatar(), &racer.getAvatar());
  // Timers start afresh: not crashed (it accelerates) and no stop pending.
  LocalPlayer taker(copy);
  taker.accelerate(1.0f);
  // Speed was 0 from the crash. An inherited crash timer would refuse the acceleration.
  EXPECT_EQ(taker.getSpeed(), 1.0f);
  // Five seconds, longer than the four after which an inherited stop would take hold.
  for (int frame = 0; frame < 500; ++frame) taker.update(kFrame, Vector3());
  EXPECT_FALSE(taker.isStopped());
}

TEST_F(PlayerTest, ToggleKeepsTheLook) {
  racer.getAvatar().setColor(Color(1, 1, 1), BodyPart::kJacket);
  racer.setAvatarSegments(10.0f);
  // Toggling changes the figure's type, so colours and segments have to be carried over to the new
  // one.
  racer.toggleAvatar();
  EXPECT_EQ(racer.getAvatar().getType(), kBoarderFigure);
  EXPECT_TRUE(racer.getAvatar().getColor(BodyPart::kJacket) == Color(1, 1, 1));
  EXPECT_EQ(racer.getAvatar().getSegments(), 10.0f);
  racer.toggleAvatar();
  EXPECT_EQ(racer.getAvatar().getType(), kCarverFigure);
}

// A skier that counts how often its display list is built.
class CountingCarver : public Carver {
 public:
  int builds = 0;

 protected:
  // Counts the build and then lets the skier draw as usual, so the display list keeps its normal
  // content.
  void drawBody(bool wasLit) override {
    ++builds;
    Carver::drawBody(wasLit);
  }
};

const BodyColors kLooksColors = {Color(0.1f, 0.2f, 0.3f), Color(0.4f, 0.5f, 0.6f), Color(0.7f, 0.8f, 0.9f),
                                 Color(1.0f, 0.0f, 0.5f), Color(0.5f, 0.5f, 0.0f), Color(0.0f, 0.25f, 0.75f)};

TEST_F(PlayerTest, NewLooksBuildTheFigureOnce) {
  auto figure = std::make_unique<CountingCarver>();
  // Taken before ownership moves to the racer. The reference holds only while the racer keeps this
  // figure, so it is not used after the change to the boarder below.
  const CountingCarver& counted = *figure;
  racer.avatar = std::move(figure);
  racer.setAvatarSegments(10.0f);
  // Read after the segments are set, as that may cause a build of its own.
  const int before = counted.builds;
  racer.setLooks({"Ida", kCarverFigure, kLooksColors});
  EXPECT_EQ(counted.builds, before + 1) << "six new colours, one build";
  racer.setLooks({"Eva", kCarverFigure, kLooksColors});
  EXPECT_EQ(counted.builds, before + 1) << "a new name alone builds nothing";
  EXPECT_EQ(racer.getName(), "Eva");

  // One colour and the figure type differ, so both have to arrive, and the segments must survive
  // the change of figure.
  BodyColors other = kLooksColors;
  other[5] = Color(1.0f, 1.0f, 1.0f);
  racer.setLooks({"Eva", kBoarderFigure, other});
  const Looks looks = racer.getLooks();
  EXPECT_EQ(looks.figure, kBoarderFigure);
  EXPECT_TRUE(looks.colors == other);
  EXPECT_EQ(racer.getAvatar().getSegments(), 10.0f);
}

// One change of looks a frame: the newest of those that came sooner waits.
TEST_F(PlayerTest, LooksFromTheNetworkChangeAtMostOnceAFrame) {
  auto looks = [](const char* name) { return Looks{name, kCarverFigure, kLooksColors}; };
  // True means the look was put on at once. False means it is kept for later, and a newer one
  // replaces it, which is why "second" never appears.
  EXPECT_TRUE(racer.offerLooks(looks("first")));
  EXPECT_FALSE(racer.offerLooks(looks("second")));
  EXPECT_FALSE(racer.offerLooks(looks("third")));
  EXPECT_EQ(racer.getName(), "first");
  // Puts on the waiting look and returns true. This uses up the change of the new frame, so an
  // offer right after it has to wait again.
  EXPECT_TRUE(racer.beginLooksFrame());
  EXPECT_EQ(racer.getName(), "third");
  EXPECT_FALSE(racer.offerLooks(looks("fourth"))) << "the third was this frame's change";
  EXPECT_TRUE(racer.beginLooksFrame());
  EXPECT_EQ(racer.getName(), "fourth");
  // Nothing was waiting, so this frame's change is still free and the next offer goes through at
  // once.
  EXPECT_FALSE(racer.beginLooksFrame());
  EXPECT_TRUE(racer.offerLooks(looks("fifth")));
  EXPECT_EQ(racer.getName(), "fifth");
}

TEST_F(PlayerTest, DrawLeavesTheMatrixAsItWas) {
  GLint before = 0, after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
  // Drawn while crashed, so the matrix stack has to balance for a fallen racer too.
  racer.crash(Vector3(1, 0, 0));
  racer.draw();
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
