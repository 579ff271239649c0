/*
 * Checks a camera that starts at the origin looking down -z, first moved and turned from rest,
 * then through a chain of turns and moves. Whole numbers and untouched zeros are compared exactly;
 * results that go through a sine or cosine get a small tolerance.
 */
#include "app/free_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTolerance = 1e-5f;

void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(FreeCamera, MovesFromRestAlongItsOwnAxes) {
  struct Case {
    int a, b, c;
    Vector3 eye;
  };
  // The first argument counts to the left, so a positive a lowers x; b raises y, and c follows the
  // direction, -z at rest. Thus (3, 1, 2) ends at (-3, 1, -2).
  const Case cases[] = {
      {1, 0, 0, {-1, 0, 0}},  // F5: left
      {-1, 0, 0, {1, 0, 0}},  // F8: right
      {0, 0, 1, {0, 0, -1}},  // F6: forward
      {0, 0, -1, {0, 0, 1}},  // F7: back
      {0, 2, 0, {0, 2, 0}},   {3, 1, 2, {-3, 1, -2}},
  };
  for (const Case& c : cases) {
    shell::FreeCamera camera;
    camera.move(c.a, c.b, c.c);
    EXPECT_EQ(camera.eye, c.eye) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(camera.direction, Vector3(0, 0, -1));
  }
}

TEST(FreeCamera, DragRightTurnsTowardsPlusXAboutTheVerticalOnly) {
  shell::FreeCamera camera;
  camera.turn(0.0f, 10.0f);  // ten pixels: three degrees
  const float angle = 3.0f * kPi / 180.0f;
  expectNear(camera.direction, {std::sin(angle), 0.0f, -std::cos(angle)});
  EXPECT_EQ(camera.direction.y, 0.0f);
  EXPECT_EQ(camera.up, Vector3(0, 1, 0));
}

TEST(FreeCamera, VerticalDragTurnsAboutTheXAxisOnly) {
  shell::FreeCamera camera;
  camera.turn(10.0f, 0.0f);
  const float angle = 3.0f * kPi / 180.0f;
  expectNear(camera.direction, {0.0f, std::sin(angle), -std::cos(angle)});
  EXPECT_EQ(camera.direction.x, 0.0f);
}

TEST(FreeCamera, NoDragKeepsTheDirectionAndMovingFollowsIt) {
  shell::FreeCamera camera;
  camera.turn(0.0f, 0.0f);
  EXPECT_EQ(camera.direction, Vector3(0, 0, -1));
  // At 0.3 degrees a pixel, 300 pixels make the quarter turn; a float's 90 degrees has a cosine
  // not quite zero, hence the tolerance.
  camera.turn(0.0f, 300.0f);  // 90 degrees: looking down +x
  expectNear(camera.direction, {1, 0, 0});
  EXPECT_NEAR(camera.direction.length(), 1.0f, kTolerance);
  camera.move(0, 0, 2);
  expectNear(camera.eye, {2, 0, 0});
  camera.move(1, 0, 0);  // left of +x is -z
  expectNear(camera.eye, {2, 0, -1});
}

}  // namespace
