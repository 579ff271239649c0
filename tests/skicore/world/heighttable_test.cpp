/*
 * Checks the built-in height table: exact values at chosen points, the regular 25 m grid, the
 * single highest and lowest points, the drop around the summit and the spread of ground textures.
 * Most tests read heightTable directly by row and column. The drop test goes through TerrainCells
 * instead, so it judges the ground between the grid points as well, in coordinates that have the
 * summit at the origin.
 */
#include "skicore/world/heighttable.h"
#include "skicore/world/terraincells.h"
#include "skicore/world/terrainvertices.h"
#include "tests/skicore/world/terrain_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every discipline finishes this far below the summit.
constexpr float kFinishDepth = 850.0f;

const HeightEntry& entry(int row, int column) { return heightTable[gridIndex(row, column)]; }

TEST(HeightTable, HoldsTheTellingEntriesExactly) {
  struct Telling {
    int row, column;
    float altitude;
  };
  const Telling tellings[] = {
      {0, 0, 3432.70f},   {0, 80, 3066.69f},  {80, 0, 3257.72f},  {80, 80, 3156.11f},
      {41, 42, 4478.00f}, {40, 40, 4460.78f}, {40, 42, 4447.89f}, {42, 42, 4427.30f},
      {41, 41, 4464.41f}, {41, 43, 4453.22f}, {80, 66, 3036.80f},
  };
  for (const Telling& t : tellings)
    EXPECT_EQ(entry(t.row, t.column).altitude, t.altitude) << "row " << t.row << ", column " << t.column;
  EXPECT_EQ(entry(41, 42).easting, 617050.0f);
  EXPECT_EQ(entry(41, 42).northing, 91675.0f);
}

TEST(HeightTable, LiesOnTheMapGridWithTwoDecimalsAtMost) {
  for (int row = 0; row < kHeightTableSide; ++row) {
    for (int column = 0; column < kHeightTableSide; ++column) {
      const HeightEntry& e = entry(row, column);
      // Columns run east and rows run south from the north-west corner: row 41, column 42 gives
      // 616000 + 1050 = 617050 and 92700 - 1025 = 91675.
      ASSERT_EQ(e.easting, 616000.0f + 25.0f * column);
      ASSERT_EQ(e.northing, 92700.0f - 25.0f * row);
      // Rounding in double and casting back gives the float nearest to a two-decimal number, so
      // 3432.70f returns unchanged although it is not exactly 3432.7.
      ASSERT_EQ(e.altitude, static_cast<float>(std::round(static_cast<double>(e.altitude) * 100.0) / 100.0))
          << "row " << row << ", column " << column;
    }
  }
}

TEST(HeightTable, HasOneHighestAndOneLowestPoint) {
  // The strict comparisons keep the first of equal extremes; the second loop then counts equals,
  // so a tie shows as a count above 1.
  int highest = 0, lowest = 0, highCount = 0, lowCount = 0;
  for (int i = 0; i < kHeightTableSize; ++i) {
    if (heightTable[i].altitude > heightTable[highest].altitude) highest = i;
    if (heightTable[i].altitude < heightTable[lowest].altitude) lowest = i;
  }
  for (const HeightEntry& e : heightTable) {
    highCount += e.altitude == heightTable[highest].altitude;
    lowCount += e.altitude == heightTable[lowest].altitude;
  }
  EXPECT_EQ(highest, gridIndex(41, 42));
  EXPECT_EQ(heightTable[highest].altitude, 4478.0f);
  EXPECT_EQ(highCount, 1);
  EXPECT_EQ(lowest, gridIndex(80, 66));
  EXPECT_EQ(heightTable[lowest].altitude, 3036.80f);
  EXPECT_EQ(lowCount, 1);
}

// Downhill runs and slalom courses may point anywhere: from the summit every
// straight line must reach the finish depth before it leaves the area.
TEST(HeightTable, FallsBelowTheFinishAlongEveryLineFromTheSummit) {
  const TerrainCells cells = skicoretest::cellsOf(heightTable);
  constexpr float kStep = 5.0f;
  // Steps of 5 tenths give a line every half degree, 720 in all.
  for (int tenth = 0; tenth < 3600; tenth += 5) {
    const float angle = tenth * 0.1f * 3.14159265f / 180.0f;
    const float dx = std::sin(angle), dz = std::cos(angle);
    float deepest = 0.0f;
    for (float r = 0.0f;; r += kStep) {
      const float x = r * dx, z = r * dz;
      // The table's edges as seen from the summit: 42 columns west, 38 east, 39 rows south and 41
      // north, at 25 m each.
      if (x < -1050.0f || x > 950.0f || z < -975.0f || z > 1025.0f) break;
      // Asked from height 0, the summit's level, the height above ground is the drop so far; its
      // negative is the ground's height.
      deepest = std::min(deepest, -cells.heightAboveGround(Vector3(x, 0.0f, z)));
    }
    EXPECT_LT(deepest, -kFinishDepth) << "azimuth " << tenth * 0.1f;
  }
  // The 5 m steps can stop just short of the edge, so the border vertices are checked on their
  // own.
  for (int k = 0; k < kHeightTableSide; ++k) {
    EXPECT_LT(entry(0, k).altitude, kSummitAltitude - kFinishDepth);
    EXPECT_LT(entry(80, k).altitude, kSummitAltitude - kFinishDepth);
    EXPECT_LT(entry(k, 0).altitude, kSummitAltitude - kFinishDepth);
    EXPECT_LT(entry(k, 80).altitude, kSummitAltitude - kFinishDepth);
  }
}

TEST(HeightTable, ShowsSnowRockAndGreenOverSensibleAreas) {
  int snow = 0, rock = 0, green = 0;
  for (const HeightEntry& e : heightTable) {
    const int k = textureIndexOf(groundColor(e.altitude));
    snow += k == kSnowTexture;
    rock += k == kRockTexture;
    green += k == kTreeTexture;
  }
  // Each band covers at least a tenth of the area, and the snow caps the top.
  EXPECT_GT(snow, kHeightTableSize / 10);
  EXPECT_GT(rock, kHeightTableSize / 10);
  EXPECT_GT(green, kHeightTableSize / 10);
  EXPECT_EQ(textureIndexOf(groundColor(entry(0, 0).altitude)), kRockTexture);
  for (int corner : {gridIndex(0, 80), gridIndex(80, 0), gridIndex(80, 80)})
    EXPECT_EQ(textureIndexOf(groundColor(heightTable[corner].altitude)), kTreeTexture);
  // The 11 x 11 vertices centred on the summit, five in each direction.
  for (int row = 36; row <= 46; ++row)
    for (int column = 37; column <= 47; ++column)
      EXPECT_EQ(textureIndexOf(groundColor(entry(row, column).altitude)), kSnowTexture);
}

}  // namespace
