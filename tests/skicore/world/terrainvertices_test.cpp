/*
 * Tests how a height table becomes 81 by 81 vertices with position, colour and normal. The real
 * heightTable supplies known terrain values, while gridTable builds a table from a function of row
 * and column, so that single entries can be chosen. Heights are relative to the summit at 4478 m,
 * colours follow from altitude except for two markers in row 0, and normals come from neighbouring
 * vertices. The texture index is derived from the colour, so the two must stay in step.
 */
#include "skicore/world/terrainvertices.h"
#include "tests/skicore/world/terrain_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Color kWhite(1, 1, 1), kGrey(0.7f, 0.7f, 0.7f), kGreen(0.2f, 1, 0.2f);

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vector3 unit(Vector3 v) {
  v.normalize();
  return v;
}

TEST(TerrainVertices, ColourBandsStartExactlyAtTheirLines) {
  struct Case {
    float altitude;
    Color color;
    int texture;
  };
  // A limit belongs to the band above it: 3600 is snow and 3599.99 rock, 3300 is rock and 3299.99
  // trees.
  const Case cases[] = {
      {4478.0f, kWhite, kSnowTexture}, {3600.0f, kWhite, kSnowTexture}, {3599.99f, kGrey, kRockTexture},
      {3300.0f, kGrey, kRockTexture},  {3299.99f, kGreen, kTreeTexture}, {3036.8f, kGreen, kTreeTexture},
  };
  // On a synthetic table, away from the two marked vertices of row 0.
  auto table = skicoretest::gridTable([&cases](int row, int column) {
    return row == 10 && column < 6 ? cases[column].altitude : 3000.0f;
  });
  const std::vector<Vertex> vertices = buildTerrainVertices(*table);
  for (int k = 0; k < 6; ++k) {
    const Color c = vertices[gridIndex(10, k)].color;
    EXPECT_TRUE(c == cases[k].color) << cases[k].altitude;
    EXPECT_EQ(textureIndexOf(c), cases[k].texture) << cases[k].altitude;
  }
  // The two marker colours match no band and fall back to trees. Blue at 0.999 shows that white
  // has to match exactly.
  EXPECT_EQ(textureIndexOf(Color(1, 0, 0)), kTreeTexture);
  EXPECT_EQ(textureIndexOf(Color(1, 1, 0)), kTreeTexture);
  EXPECT_EQ(textureIndexOf(Color(1, 1, 0.999f)), kTreeTexture);
}

TEST(TerrainVertices, PositionsComeFromTheTableEntries) {
  const std::vector<Vertex> vertices = buildTerrainVertices(heightTable);
  ASSERT_EQ(vertices.size(), static_cast<std::size_t>(kHeightTableSize));
  EXPECT_EQ(vertices[gridIndex(41, 42)].position, Vector3(0, 0, 0));
  expectNear(vertices[0].position, Vector3(-1050, -1045.3f, 1025), 1e-3f);
  expectNear(vertices[gridIndex(40, 40)].position, Vector3(-50, -17.22f, 25), 1e-3f);
  EXPECT_EQ(vertices[gridIndex(80, 80)].position.x, 950.0f);
  EXPECT_EQ(vertices[gridIndex(80, 80)].position.z, -975.0f);

  // Eastings and northings are read, not computed.
  auto table = skicoretest::gridTable([](int, int) { return 4000.0f; });
  (*table)[gridIndex(5, 7)].easting += 3.0f;
  (*table)[gridIndex(5, 7)].northing -= 2.0f;
  // Unshifted, entry (5, 7) would sit at x = 175 - 1050 = -875 and z = 1025 - 125 = 900; it has to
  // land at -872 and 898. Its height is 4000 - 4478 = -478.
  const Vertex moved = buildTerrainVertices(*table)[gridIndex(5, 7)];
  EXPECT_EQ(moved.position, Vector3(25 * 7 - 1050 + 3.0f, -478.0f, 1025 - 25 * 5 - 2.0f));
}

// The summit normal spans neighbours 50 m apart, so y is 50 * 50 = 2500. x is 50 times the 11.19 m
// by which the eastern vertex lies below the western one, and z is -50 times the 20.59 m by which
// the northern one lies above the southern. Ring vertices lack a neighbour on some side and keep a
// zero normal.
TEST(TerrainVertices, NormalsPointUpInsideAndAreMissingOnTheRing) {
  const std::vector<Vertex> vertices = buildTerrainVertices(heightTable);
  // Summit: from (40, 42), (42, 42), (41, 41) and (41, 43).
  expectNear(vertices[gridIndex(41, 42)].normal, unit(Vector3(559.5f, 2500.0f, -1029.5f)), 1e-5f);
  for (int row = 0; row < kHeightTableSide; ++row) {
    for (int column = 0; column < kHeightTableSide; ++column) {
      const Vector3 n = vertices[gridIndex(row, column)].normal;
      const bool isRing = row == 0 || column == 0 || row == 80 || column == 80;
      // Vertex 0 is on the ring but carries a marker normal, which the next test checks.
      if (row == 0 && column == 0) continue;
      if (isRing) {
        ASSERT_TRUE(n.isZero()) << row << ", " << column;
      } else {
        ASSERT_NEAR(n.length(), 1.0f, 1e-5f) << row << ", " << column;
        ASSERT_GT(n.y, 0.0f) << row << ", " << column;
      }
    }
  }
}

TEST(TerrainVertices, MarksTheNorthWesternCorner) {
  // Row 0 of this table lies in the snow, so the markers replace white.
  auto table = skicoretest::gridTable([](int, int) { return 4000.0f; });
  const std::vector<Vertex> vertices = buildTerrainVertices(*table);
  EXPECT_TRUE(vertices[0].color == Color(1, 0, 0));
  EXPECT_EQ(vertices[0].normal, Vector3(0, 1, 0));
  EXPECT_TRUE(vertices[1].color == Color(1, 1, 0));
  // The second marker changes only the colour; the normal stays zero like the rest of the ring.
  EXPECT_TRUE(vertices[1].normal.isZero());
  EXPECT_TRUE(vertices[2].color == kWhite);
}

}  // namespace
