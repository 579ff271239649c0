/*
 * Tests the gate's logic apart from its picture: the countdown with its status bits, the console
 * lines, and the turn towards a course step together with the pass test. The countdown cases run
 * short lists of steps on a fresh gate and compare status and timer at the end. The direction
 * cases turn a gate and then set racers around it in the gate's own directions, so that yaw and
 * pass test are checked against each other.
 */
#include "skicore/racers/gate.h"
#include "tests/support/captured_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// No GL context here: every list request fails, so each gate prints the
// no-list message. The console is captured to keep the run readable, and the
// countdown and pass test must not depend on the lists.

namespace {

const std::string kNoListNamesLeft = "\n\t!!!!!\nKrass, keine DL's mehr frei?!?\n\t!!!!!\n\n";

// The least that the pass test needs as a racer: a position and the kind Player. Nothing here is
// ever drawn.
class Racer : public WorldObject {
 public:
  explicit Racer(Vector3 p) : WorldObject(p, Vector3(), 1.0f) {}
  ObjectKind getKind() const override { return ObjectKind::Player; }
  void draw() override {}
};

class GateTest : public ::testing::Test {
 protected:
  testsupport::CapturedStreams console;
};

TEST_F(GateTest, CountdownAndStatus) {
  using Step = std::function<void(Gate&)>;
  const Step tick10 = [](Gate& g) { g.tick(10); };
  const Step tick30 = [](Gate& g) { g.tick(30); };
  const Step activate = [](Gate& g) { g.setActive(true); };
  const Step deactivate = [](Gate& g) { g.setActive(false); };
  // The timer starts at 25, so one tick of 10 leaves 15, and a tick of 30 ends at 0 and not at -5.
  // Inactive and timed out are separate bits and can be set together, as for a missed gate that is
  // switched off afterwards.
  const struct {
    const char* name;
    bool constructedActive;
    std::vector<Step> steps;
    int expectedStatus;
    float expectedTimer;
  } cases[] = {
      {"new active gate", true, {}, 0, 25},
      {"new inactive gate", false, {}, Gate::kStatusInactive, 25},
      {"counts down while active", true, {tick10}, 0, 15},
      {"runs out and stops at 0", true, {tick30}, Gate::kStatusTimedOut, 0},
      {"stays at 0", true, {tick30, tick10}, Gate::kStatusTimedOut, 0},
      {"exactly 25 s runs out", true, {[](Gate& g) { g.tick(25); }}, Gate::kStatusTimedOut, 0},
      {"inactive gate does not count", false, {tick10}, Gate::kStatusInactive, 25},
      {"deactivating keeps the timer", true, {tick10, deactivate}, Gate::kStatusInactive, 15},
      {"missed gate left behind", true, {tick30, deactivate}, Gate::kStatusInactive | Gate::kStatusTimedOut, 0},
      {"reactivating restarts a timed-out gate", true, {tick30, deactivate, activate}, 0, 25},
      {"activating an active gate restarts it", true, {tick10, activate}, 0, 25},
      {"inactive gate set to 0 by the finish", false, {[](Gate& g) { g.setTimer(0); }},
       Gate::kStatusInactive | Gate::kStatusTimedOut, 0},
  };
  for (const auto& c : cases) {
    Gate gate(c.constructedActive);
    for (const auto& step : c.steps) step(gate);
    EXPECT_EQ(gate.getStatus(), c.expectedStatus) << c.name;
    // Exact comparison is fine, as these small whole numbers have no rounding in a float.
    EXPECT_EQ(gate.getTimer(), c.expectedTimer) << c.name;
  }
}

TEST_F(GateTest, IsAGateOfHalfAMetre) {
  Gate gate(false);
  EXPECT_EQ(gate.getKind(), ObjectKind::Gate);
  EXPECT_EQ(gate.getRadius(), 0.5f);
  EXPECT_EQ(gate.getPosition(), Vector3());
  EXPECT_EQ(gate.getRotation(), Vector3());
}

TEST_F(GateTest, WithoutListNamesSaysSoOnceAndLeavesWithItsPosition) {
  {
    Gate gate(true);
    EXPECT_EQ(console.out(), kNoListNamesLeft);
    gate.moveBy(Vector3(1.5f, -2, 3));
    gate.setColor(Color(0.6f, 0.3f, 0), false);  // the marker colour needs no list
    // Comparing with the same text again shows that neither the move nor the colour printed
    // anything more.
    EXPECT_EQ(console.out(), kNoListNamesLeft);
    // Leaves only the farewell line to be compared once the gate goes out of scope.
    console.clear();
  }
  EXPECT_EQ(console.out(), "Loesche Gate von (1.5/-2/3)\n");
  EXPECT_EQ(console.err(), "");
}

// A gate faced along a course step lets a racer through from the side it
// comes from, up to a tenth of a metre past the gate's plane.
TEST_F(GateTest, FacedAlongACourseStepPassesFromTheApproachSide) {
  // The expected yaw is atan2(step.x, step.z) in degrees: (3, 0, -4) gives 143.13 and (-3, 0, 4)
  // gives -36.87. Height plays no part, so the steep step (0, -30, -15) still gives 180.
  const struct {
    const char* name;
    Vector3 step;
    float expectedYaw;
  } directions[] = {
      {"+z", {0, 0, 1}, 0},           {"-z exactly", {0, 0, -1}, 180},
      {"-z, long step", {0, 0, -240}, 180}, {"-z with a drop", {0, -30, -15}, 180},
      {"+x", {1, 0, 0}, 90},          {"-x", {-1, 0, 0}, -90},
      {"south-east", {3, 0, -4}, 143.130102f}, {"north-west", {-3, 0, 4}, -36.869898f},
  };
  const struct {
    const char* name;
    // Metres from the gate: along the step, negative before the gate, and sideways from its
    // middle.
    float along, across;
    bool expected;
  } places[] = {
      {"approaching", -1.3f, 0, true},   {"between the posts", -0.2f, 0.9f, true},
      {"on the plane", 0.05f, 0, true},  {"just past the tolerance", 0.2f, 0, false},
      {"beyond the gate", 0.5f, 0, false}, {"outside the post", 0, 1.6f, false},
      {"outside the other post", 0, -1.6f, false}, {"too far before", -1.6f, 0, false},
  };
  // Away from the origin on all axes, so a pass test that ignored the gate's position would fail.
  const Vector3 gateSpot(100, -50, -200);
  for (const auto& d : directions) {
    Gate gate(true);
    gate.moveBy(gateSpot);
    gate.faceAlong(d.step);
    const float yaw = gate.getRotation().y;
    // Ends the test at once, since the places below mean nothing without a real yaw.
    ASSERT_FALSE(std::isnan(yaw)) << d.name;
    EXPECT_NEAR(yaw, d.expectedYaw, 1e-3f) << d.name;
    EXPECT_EQ(gate.getRotation().x, 0.0f) << d.name;
    EXPECT_EQ(gate.getRotation().z, 0.0f) << d.name;

    // The drop is left out before normalizing, so (0, -30, -15) becomes (0, 0, -1) and the
    // distances stay true metres on the level.
    Vector3 forward(d.step.x, 0, d.step.z);
    forward.normalize();
    // A quarter turn of forward: (0, 0, 1) gives (1, 0, 0). It has length 1 as well.
    const Vector3 sideways(forward.z, 0, -forward.x);
    for (const auto& p : places) {
      // For "+x" and "approaching" the racer stands at (98.7, -50, -200), 1.3 m before the gate.
      Racer racer(gateSpot + forward * p.along + sideways * p.across);
      EXPECT_EQ(passesGate(&gate, &racer), p.expected) << d.name << ", " << p.name;
    }
  }
}

TEST_F(GateTest, AStepWithoutDirectionLeavesTheGateUnturnedAndPassable) {
  // No step, a purely vertical one, and one so short that its square underflows to zero in a
  // float. None has a horizontal direction to normalize.
  const Vector3 steps[] = {{0, 0, 0}, {0, -5, 0}, {1e-30f, 0, 0}};
  for (const auto& step : steps) {
    Gate gate(true);
    gate.faceAlong(step);
    EXPECT_EQ(gate.getRotation(), Vector3()) << step.x << "/" << step.y << "/" << step.z;
    // An unturned gate faces +z, so a racer at z = -1 is on the approach side.
    Racer approaching(Vector3(0, 0, -1));
    EXPECT_TRUE(passesGate(&gate, &approaching));
  }
}

}  // namespace
