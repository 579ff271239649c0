/*
 * Tests how a world position finds its cell in an 80 by 80 grid, and what ground height, normal
 * and culling result follow from that cell. Positions pass through an index that clamps at the
 * border and then into TerrainCells, while single Quad objects check the two triangles and the
 * eight sample points with small numbers. The culling tests check the six planes, taken from the
 * OpenGL matrices, that sample points are held against. x runs east, y up and z north, while row
 * numbers grow southward.
 */
#include "skicore/world/quad.h"
#include "skicore/world/terrain.h"
#include "skicore/world/terraincells.h"
#include "tests/skicore/world/terrain_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vertex corner(float x, float y, float z) { return Vertex(Vector3(x, y, z), Color()); }

// The cell of the examples: rising 0.4 m per metre northward, flat eastward.
Quad risingCell() {
  return Quad(corner(0, 0, 0), corner(0, 10, 25), corner(25, 10, 25), corner(25, 0, 0), 0);
}

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Columns count east from x = -1050 and rows south from z = 1025, 25 m each, so (0, 0, 0) has
// column 1050 / 25 = 42 and row 1025 / 25 = 41. Results past the border are clamped to 0 .. 79. A
// NaN counts as 0 on its own axis only: {NaN, 0, 0} keeps row 41 and gives 41 * 80.
TEST(TerrainCells, IndexOfEveryPositionIsAValidCell) {
  struct Case {
    Vector3 p;
    int index;
  };
  const Case cases[] = {
      {{0, 0, 0}, 41 * 80 + 42},      {{-1050, 7, 1025}, 0},           {{949.9f, 0, -974.9f}, 6399},
      {{5000, 0, -5000}, 6399},       {{-5000, 0, 5000}, 0},           {{-1025, 0, 1025}, 1},
      {{-1050, 0, 1000}, 80},         {{-1060, 0, 1035}, 0},           {{950, 0, -975}, 6399},
      {{kNaN, 0, 0}, 41 * 80},        {{0, 0, kNaN}, 42},              {{kNaN, kNaN, kNaN}, 0},
      {{kInfinity, 0, -kInfinity}, 6399}, {{-kInfinity, 0, kInfinity}, 0}, {{3e38f, 0, 1e20f}, 79},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerrainCells::indexAt(c.p), c.index) << c.p.x << ", " << c.p.z;
    EXPECT_EQ(Terrain::getQuadIndex(c.p), c.index);
  }
}

TEST(TerrainCells, GroundPassesThroughEveryVertex) {
  const TerrainCells cells = skicoretest::cellsOf(heightTable);
  const std::vector<Vertex> vertices = buildTerrainVertices(heightTable);
  // The last row and column of the 81 by 81 vertices start no cell of their own. Clamping puts
  // them in cell row or column 79, whose far corners they are. The tolerance leaves room for float
  // rounding.
  for (const Vertex& v : vertices) ASSERT_NEAR(cells.heightAboveGround(v.position), 0.0f, 2e-3f) << v.position.x << ", " << v.position.z;
  EXPECT_EQ(cells.heightAboveGround(Vector3(0, 0, 0)), 0.0f);
  EXPECT_FLOAT_EQ(cells.heightAboveGround(Vector3(0, 10, 0)), 10.0f);
}

TEST(TerrainCells, PlanarGroundIsExactInsideAndBeyondTheGrid) {
  const TerrainCells cells = skicoretest::cellsOf(*skicoretest::planeTable());
  // The last two points lie outside the grid, where the triangle of the border cell is extended as
  // a plane.
  const float points[][2] = {{0, 0}, {12.5f, -7.25f}, {-1049, 1024}, {949, -974}, {3000, -2000}, {-4000, 4000}};
  for (const auto& p : points) {
    const float ground = skicoretest::planeHeight(p[0], p[1]);
    EXPECT_NEAR(cells.heightAboveGround(Vector3(p[0], ground + 2.0f, p[1])), 2.0f, 2e-3f) << p[0] << ", " << p[1];
    // A plane rising by a eastward and by b northward has the upward normal (-a, 1, -b) before
    // scaling.
    Vector3 up(-skicoretest::kPlaneEast, 1.0f, -skicoretest::kPlaneNorth);
    up.normalize();
    expectNear(cells.groundNormal(Vector3(p[0], 0, p[1])), up, 1e-5f);
  }
}

// The small step north matters: at z = 0.01 the row is 1024.99 / 25 cut to 40, so the index is 40
// * 80 + 42 = 3242, whereas z = 0 belongs to row 41. The expected vector is the cross product of
// two 25 m legs: y = 25 * 25, x = 25 * 24.78 and z = 25 * 30.11, from the drops to the eastern and
// the northern vertex.
TEST(TerrainCells, NormalJustNorthOfTheSummitIsTheTriangleBelowIt) {
  const TerrainCells cells = skicoretest::cellsOf(heightTable);
  // Triangle A of cell 3242: the summit, (40, 42) and (41, 43).
  Vector3 expected(619.5f, 625.0f, 752.75f);
  expected.normalize();
  expectNear(cells.groundNormal(Vector3(0, 0, 0.01f)), expected, 1e-5f);
  EXPECT_EQ(cells[3242].getNormalA(), cells.groundNormal(Vector3(0, 0, 0.01f)));
}

TEST(Quad, SlopesAndHeightsFollowTheTwoTriangles) {
  const Quad q = risingCell();
  // Slopes 0 and 2 run eastward and stay 0; 1 and 3 run northward, 10 / 25 = 0.4.
  EXPECT_FLOAT_EQ(q.getSlope(0), 0.0f);
  EXPECT_FLOAT_EQ(q.getSlope(1), 0.4f);
  EXPECT_FLOAT_EQ(q.getSlope(2), 0.0f);
  EXPECT_FLOAT_EQ(q.getSlope(3), 0.4f);
  EXPECT_FLOAT_EQ(q.getHeight(5, 5), 2.0f);
  EXPECT_FLOAT_EQ(q.getHeight(20, 20), 8.0f);
  EXPECT_FLOAT_EQ(q.getHeight(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(q.getHeight(25, 25), 10.0f);
  EXPECT_FLOAT_EQ(q.getHeight(12.5f, 12.5f), 5.0f);

  // A cell folded along its diagonal tells the triangles apart: the centre is A's.
  const Quad folded(corner(0, 0, 0), corner(0, 0, 25), corner(25, 10, 25), corner(25, 0, 0), 0);
  // The triangles meet on the line from the north-western to the south-eastern corner, here x + z
  // = 25. The centre lies on that line, so this settles the tie in favour of A, which is level.
  EXPECT_FLOAT_EQ(folded.getHeight(12.5f, 12.5f), 0.0f);
  EXPECT_EQ(folded.getNormal(Vector3(12.5f, 0, 12.5f)), folded.getNormalA());
  // B falls from 10 at the north-eastern corner by 0.4 m per metre, both westward and southward:
  // 10 - 5 * 0.4 - 5 * 0.4 = 6.
  EXPECT_FLOAT_EQ(folded.getHeight(20, 20), 6.0f);
  EXPECT_EQ(folded.getNormal(Vector3(20, 0, 20)), folded.getNormalB());
  EXPECT_EQ(folded.getNormalA(), Vector3(0, 1, 0));
  EXPECT_GT(folded.getNormalB().y, 0.0f);

  const Quad flat(corner(0, 7, 0), corner(0, 7, 25), corner(25, 7, 25), corner(25, 7, 0), 0);
  // Of these points just (24, 7) lies within the cell; the others show that a level cell stays at
  // 7 beyond its edges.
  for (float x : {-30.0f, 0.0f, 3.0f, 24.0f, 60.0f}) EXPECT_FLOAT_EQ(flat.getHeight(x, 31.0f - x), 7.0f);
}

TEST(Quad, SamplesCornersAndEdgeMiddles) {
  const Quad q = risingCell();
  // Samples 0 to 3 are the corners in constructor order, 4 to 7 the middles of the southern,
  // northern, western and eastern edge. The expected values of the plane test below depend on this
  // order.
  const Vector3 expected[8] = {{0, 0, 0},     {0, 10, 25},   {25, 10, 25}, {25, 0, 0},
                               {12.5f, 0, 0}, {12.5f, 10, 25}, {0, 5, 12.5f}, {25, 5, 12.5f}};
  for (int i = 0; i < 8; ++i) expectNear(q.getSamplePoint(i), expected[i], 1e-5f);
  EXPECT_TRUE(q.isClipped());
  // The border belongs to the cell, and the height of 99 is ignored.
  EXPECT_TRUE(q.contains(Vector3(25, 99, 0)));
  EXPECT_FALSE(q.contains(Vector3(25.01f, 0, 0)));
}

TEST(Quad, SamplePointOnAPlaneIsOutside) {
  const Quad q = risingCell();
  float planes[6][4] = {};
  // With a zero normal and offset 1 a plane gives 1 at every point and cuts nothing off, so the
  // one plane changed below decides alone.
  for (auto& plane : planes) plane[3] = 1.0f;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(q.isSampleInside(planes, i));
  // x < 12.5 strictly: the corners on x = 0 are inside, the middles on 12.5 not.
  planes[0][0] = -1.0f;
  planes[0][3] = 12.5f;
  // Samples 4 and 5 give -12.5 + 12.5 = 0, which does not count as inside; sample 6, at x = 0,
  // gives 12.5.
  const bool inside[8] = {true, true, false, false, false, false, true, false};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(q.isSampleInside(planes, i), inside[i]) << i;
}

TEST(TerrainCulling, IdentityMatricesGiveTheUnitCube) {
  float identity[16] = {};
  for (int i = 0; i < 4; ++i) identity[5 * i] = 1.0f;
  float planes[6][4];
  Terrain::frustumFromMatrices(identity, identity, planes);
  // A plane is the last row of the combined matrix plus or minus one of the other rows. With
  // identities the last row is (0, 0, 0, 1), and minus the x row it gives (-1, 0, 0, 1), that is x
  // < 1. The order is right, left, bottom, top, near, far.
  const float expected[6][4] = {{-1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};
  for (int p = 0; p < 6; ++p)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(planes[p][k], expected[p][k]) << p << ", " << k;
}

// A point passes all six planes exactly when its clip coordinates lie strictly
// inside -w .. w.
TEST(TerrainCulling, PlanesAgreeWithClipCoordinates) {
  // Column-major, as OpenGL returns them: a turn and shift, and a perspective.
  const float modelView[16] = {0.8f, 0.0f, -0.6f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                               0.6f, 0.0f, 0.8f,  0.0f, 5.0f, -3.0f, -40.0f, 1.0f};
  const float n = 1.0f, f = 100.0f;
  const float projection[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
  float planes[6][4];
  Terrain::frustumFromMatrices(modelView, projection, planes);
  int insideCount = 0;
  for (int ix = -6; ix <= 6; ++ix) {
    for (int iy = -6; iy <= 6; ++iy) {
      for (int iz = -6; iz <= 6; ++iz) {
        const float p[4] = {ix * 9.0f, iy * 7.0f, iz * 11.0f, 1.0f};
        float eye[4] = {}, clip[4] = {};
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) eye[r] += modelView[4 * c + r] * p[c];
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) clip[r] += projection[4 * c + r] * eye[c];
        const float w = clip[3];
        const bool isInClip = -w < clip[0] && clip[0] < w && -w < clip[1] && clip[1] < w && -w < clip[2] && clip[2] < w;
        bool isInPlanes = true;
        // Only the sign is compared with the clip test, so the length of the plane normals has no
        // influence.
        for (const auto& plane : planes)
          isInPlanes = isInPlanes && plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] > 0.0f;
        EXPECT_EQ(isInPlanes, isInClip) << p[0] << ", " << p[1] << ", " << p[2];
        insideCount += isInClip;
      }
    }
  }
  // Without a minimum the loops would also pass if all points were outside, and would then say
  // nothing about the inside.
  EXPECT_GT(insideCount, 50);
}

// Wrapping works on the flat index, not on each row: west of cell 0 is -1, which becomes 6399, and
// -79 becomes 6321. Border cells therefore get eight valid indices, but some name cells that do
// not touch them. Cell 3322 = 41 * 80 + 42 lies far enough inside to need no wrapping.
TEST(TerrainCulling, NeighboursWrapOverTheWholeIndexRange) {
  const std::pair<int, int> wraps[] = {{6400, 0}, {-1, 6399}, {6399, 6399}, {0, 0}, {6480, 80}, {-81, 6319}};
  for (auto [index, wrapped] : wraps) EXPECT_EQ(Terrain::wrapQuadIndex(index), wrapped) << index;
  EXPECT_EQ(Terrain::getNeighbours(0), (std::array<int, 8>{1, 6399, 79, 80, 81, 6321, 6320, 6319}));
  EXPECT_EQ(Terrain::getNeighbours(3322), (std::array<int, 8>{3323, 3321, 3401, 3402, 3403, 3243, 3242, 3241}));
}

}  // namespace
