#include "skicore/world/courseway.h"
#include "skicore/world/terrainvertices.h"
#include "tests/skicore/world/terrain_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDepth = -850.0f;

// A cone around the summit point (row 41, column 42) falling `slope` metres
// per metre: the shortest way down runs straight out along a grid line.
std::unique_ptr<HeightTable> cone(float slope) {
  return skicoretest::gridTable([slope](int row, int column) {
    const float x = 25.0f * (column - 42), z = 25.0f * (41 - row);
    return kSummitAltitude - slope * std::sqrt(x * x + z * z);
  });
}

TEST(CourseWay, RunsStraightDownAConeToWhereItPassesTheDepth) {
  for (float slope : {1.0f, 2.0f, 4.0f}) {
    SCOPED_TRACE(slope);
    const float across = -kDepth / slope;
    EXPECT_NEAR(shortestWayDown(*cone(slope), kDepth), std::sqrt(across * across + kDepth * kDepth), 0.05f);
  }
}

TEST(CourseWay, AMountainThatNeverReachesTheDepthGivesTheDepth) {
  EXPECT_EQ(shortestWayDown(*cone(0.1f), kDepth), -kDepth);
}

// The game's mountain: about 1 035 m for its 850 m of depth.
TEST(CourseWay, TheGamesMountainIsLongerThanStraightDown) {
  const float way = shortestWayDown(heightTable, kDepth);
  EXPECT_GT(way, 1000.0f);
  EXPECT_LT(way, 1100.0f);
}

}  // namespace
