/*
 * Pins down how world objects start, move, turn and collide, and when a racer passes a gate. A
 * minimal concrete subclass stands in for real objects, and tables of inputs with expected results
 * probe the limits from both sides. The gate tests share a fixture that places a fresh racer
 * relative to the gate, so its position and yaw can change while the offsets keep their meaning.
 */
#include "skicore/world/worldobject.h"

#include <gtest/gtest.h>

namespace {

class Marker : public WorldObject {
 public:
  explicit Marker(Vector3 p, float r = 1.0f) : WorldObject(p, Vector3(), r) {}
  Marker() = default;
  ObjectKind getKind() const override { return ObjectKind::Obstacle; }
  void draw() override {}
};

TEST(WorldObject, StartsAtTheOriginWithRadiusOne) {
  Marker m;
  EXPECT_EQ(m.getPosition(), Vector3());
  EXPECT_EQ(m.getRotation(), Vector3());
  EXPECT_EQ(m.getRadius(), 1.0f);
  Marker placed(Vector3(1, 2, 3), 0.5f);
  EXPECT_EQ(placed.getPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(placed.getRadius(), 0.5f);
}

TEST(WorldObject, MovesAreRelative) {
  Marker m(Vector3(1, 1, 1));
  m.move(1, 2, 3);
  m.moveBy(Vector3(-1, 0, 1));
  EXPECT_EQ(m.getPosition(), Vector3(1, 3, 5));
  m.setPosition(Vector3(7, 0, 0));
  EXPECT_EQ(m.getPosition(), Vector3(7, 0, 0));
}

// One 360 is taken off an angle above it, so 730 leaves 370; 360 itself and the negative angles
// stay as they are.
TEST(WorldObject, RotateWrapsOnceAndOnlyAbove360) {
  const struct {
    float yaw, expected;
  } cases[] = {{370, 10}, {730, 370}, {-30, -30}, {360, 360}, {-400, -400}};
  for (const auto& c : cases) {
    Marker m;
    m.rotate(0, c.yaw, 0);
    EXPECT_EQ(m.getRotation().y, c.expected) << "yaw " << c.yaw;
  }
  Marker m;
  m.setRotation(Vector3(350, 350, 350));
  // The axes wrap separately: 370 becomes 10, 355 stays, 380 becomes 20.
  m.rotate(20, 5, 30);
  EXPECT_EQ(m.getRotation(), Vector3(10, 355, 20));
}

// The default radii sum to 2 and the distance must be strictly less: 2.0 misses, 1.999 hits.
TEST(Collides, TouchingSpheresDoNotCollide) {
  Marker a(Vector3(0, 0, 0));
  const struct {
    Vector3 b;
    bool expected;
  } cases[] = {
      {{2.0f, 0, 0}, false},  {{1.999f, 0, 0}, true}, {{0, 0, -1.999f}, true},
      {{0, 2.5f, 0}, false},  // a racer high in the air passes over
  };
  for (const auto& c : cases) {
    Marker b(c.b);
    EXPECT_EQ(collides(&a, &b), c.expected) << c.b.x << "/" << c.b.y << "/" << c.b.z;
  }
  // The radii sum to 1.5. The distance of 1.4 exceeds the first radius alone, so the second must
  // count too.
  Marker small(Vector3(1.4f, 0, 0), 0.5f);
  EXPECT_TRUE(collides(&a, &small));
}

TEST(Collides, SelfAndNull) {
  Marker a;
  EXPECT_TRUE(collides(&a, &a));
  EXPECT_FALSE(collides(&a, nullptr));
  EXPECT_FALSE(collides(nullptr, &a));
}

class GateTest : public ::testing::Test {
 protected:
  // With the racer's default radius of 1, the reach in these tests is 1.5.
  GateTest() : gate(Vector3(), 0.5f) {}
  bool passesAt(Vector3 offset) {
    Marker racer(gate.getPosition() + offset);
    return passesGate(&gate, &racer);
  }
  Marker gate;
};

TEST_F(GateTest, PassesWithinReachUpToATenthBeyondThePlane) {
  const struct {
    Vector3 offset;
    bool expected;
  } cases[] = {
      {{0, 0, 0.1f}, true},         {{0, 0, 0.11f}, false},       {{0, 0, -1.3f}, true},
      {{1.37f, 0, 0.1f}, true},     {{1.6f, 0, 0}, false},        {{0, 0, -1.6f}, false},
      {{0, 0, 1.6f}, false},        {{0, 1.4f, 0}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(passesAt(c.offset), c.expected) << c.offset.x << "/" << c.offset.y << "/" << c.offset.z;
}

TEST_F(GateTest, OnlyTheGatesYawCounts) {
  // A quarter turn swings the far side of the plane from +z to +x, so 0.5 along x now fails.
  gate.setRotation(Vector3(0, 90, 0));
  EXPECT_FALSE(passesAt(Vector3(0.5f, 0, 0)));
  EXPECT_TRUE(passesAt(Vector3(-0.5f, 0, 0)));
  EXPECT_TRUE(passesAt(Vector3(0, 0, 0.5f)));
  // Yaw is back at 0, so +z is the far side again despite the other two angles.
  gate.setRotation(Vector3(90, 0, 90));
  EXPECT_FALSE(passesAt(Vector3(0, 0, 0.5f)));
  EXPECT_TRUE(passesAt(Vector3(0, 0, -0.5f)));
}

TEST_F(GateTest, MeasuresFromTheGatesPosition) {
  gate.setPosition(Vector3(10, -5, 20));
  EXPECT_TRUE(passesAt(Vector3(0, 0, -1.25f)));
  EXPECT_FALSE(passesAt(Vector3(0, 0, 0.5f)));
  Marker atOrigin;
  EXPECT_FALSE(passesGate(&gate, &atOrigin));
}

TEST_F(GateTest, SelfAndNull) {
  EXPECT_TRUE(passesGate(&gate, &gate));
  EXPECT_FALSE(passesGate(&gate, nullptr));
  EXPECT_FALSE(passesGate(nullptr, &gate));
}

TEST(ObjectKind, ValuesFixedByTheProtocol) {
  EXPECT_EQ(static_cast<int>(ObjectKind::Player), 1);
  EXPECT_EQ(static_cast<int>(ObjectKind::Gate), 2);
  EXPECT_EQ(static_cast<int>(ObjectKind::Obstacle), 4);
}

}  // namespace
