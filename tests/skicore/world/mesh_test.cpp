/*
 * Checks the bookkeeping of Mesh without drawing: accumulated rotation and position, scaling, the
 * vertex cursor, texture loading and the printed listing. A subclass counts the calls to
 * buildDisplayList, which shows when an operation asks for a rebuild. In the cursor test one mesh
 * is used throughout, so each step depends on where the one before left the cursor.
 */
#include "skicore/world/mesh.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A mesh that counts its rebuilds instead of compiling a list.
class CountingMesh : public Mesh {
 public:
  // The caller owns the returned copy. With no vertices, at(0) throws, so a vertex must be added
  // first.
  std::unique_ptr<Vector3> getAnchor() override { return std::make_unique<Vector3>(vertices.at(0).position); }
  void buildDisplayList() override { ++builds; }
  // Reads the vertices directly, leaving the cursor where it is.
  std::vector<Vector3> positions() const {
    std::vector<Vector3> result;
    for (const Vertex& v : vertices) result.push_back(v.position);
    return result;
  }
  int builds = 0;
};

Vertex at(float x, float y, float z) { return Vertex(Vector3(x, y, z), Vector3(0, 1, 0), Color(0.5f, 0.25f, 1)); }

TEST(Mesh, RotateReducesEachAngleToAtMost360) {
  struct Case {
    Vector3 by;
    Vector3 result;
  };
  // Only what exceeds 360 is taken off: 1090 loses three turns and gives 10, while 720 stops at
  // 360 and negative angles stay as they are.
  const Case cases[] = {
      {{0, 370, 0}, {0, 10, 0}},   {{0, 720, 0}, {0, 360, 0}}, {{0, -30, 0}, {0, -30, 0}},
      {{1090, 360, 361}, {10, 360, 1}},
  };
  for (const Case& c : cases) {
    CountingMesh mesh;
    mesh.rotate(c.by.x, c.by.y, c.by.z);
    EXPECT_EQ(mesh.getRotation(), c.result);
  }
  CountingMesh mesh;
  mesh.rotate(0, 350, 0);
  mesh.rotate(0, 20, 0);
  // The sum is reduced, not just the angle added: 350 + 20 = 370 gives 10.
  EXPECT_EQ(mesh.getRotation(), Vector3(0, 10, 0));
  mesh.move(1, 2, 3);
  mesh.move(-1, 0, 0.5f);
  EXPECT_EQ(mesh.getPosition(), Vector3(0, 2, 3.5f));
}

TEST(Mesh, ScaleKeepsTheFirstVertexInPlaceAndRebuilds) {
  CountingMesh mesh;
  const Vertex v[] = {at(1, 0, 0), at(2, 0, 0), at(1, 1, 0)};
  EXPECT_EQ(mesh.addVertices(v, 3), 3u);
  mesh.scale(2.0f);
  // Distances from vertex 0 are doubled: x = 2 lies 1 away from x = 1 and moves to 1 + 2 = 3.
  EXPECT_EQ(mesh.positions(), (std::vector<Vector3>{{1, 0, 0}, {3, 0, 0}, {1, 2, 0}}));
  EXPECT_EQ(mesh.builds, 1);
  Vertex out;
  mesh.rewind();
  ASSERT_TRUE(mesh.nextVertex(out));
  // Scaling moves positions only; the normal keeps its length and the colour its value.
  EXPECT_EQ(out.normal, Vector3(0, 1, 0));
  EXPECT_TRUE(out.color == Color(0.5f, 0.25f, 1));

  CountingMesh empty;
  empty.scale(3.0f);
  // An empty mesh has no first vertex to scale about, yet it still rebuilds.
  EXPECT_EQ(empty.builds, 1);
}

TEST(Mesh, CursorVisitsEveryVertexOnceUntilRewound) {
  CountingMesh mesh;
  Vertex out;
  EXPECT_FALSE(mesh.nextVertex(out));
  EXPECT_FALSE(mesh.replaceLastVertex(at(0, 0, 0)));
  EXPECT_FALSE(mesh.replaceCurrentVertex(at(0, 0, 0)));
  EXPECT_EQ(mesh.addVertices(nullptr, 0), 0u);

  const Vertex v[] = {at(1, 0, 0), at(2, 0, 0)};
  mesh.addVertices(v, 2);
  mesh.rewind();
  EXPECT_TRUE(mesh.replaceLastVertex(at(9, 0, 0)));  // right after a rewind: vertex 0
  // Replacing a vertex does not advance the cursor, so the new vertex 0 is still the next one
  // read.
  EXPECT_TRUE(mesh.nextVertex(out));
  EXPECT_EQ(out.position, Vector3(9, 0, 0));
  // The current vertex is the one the next read returns, here vertex 1.
  EXPECT_TRUE(mesh.replaceCurrentVertex(at(8, 0, 0)));
  EXPECT_TRUE(mesh.nextVertex(out));
  EXPECT_EQ(out.position, Vector3(8, 0, 0));
  EXPECT_FALSE(mesh.nextVertex(out));
  EXPECT_FALSE(mesh.nextVertex(out));
  // Past the end there is no current vertex, but the last one read, vertex 1, can still be
  // replaced.
  EXPECT_FALSE(mesh.replaceCurrentVertex(at(7, 0, 0)));
  EXPECT_TRUE(mesh.replaceLastVertex(at(7, 0, 0)));
  EXPECT_EQ(mesh.positions(), (std::vector<Vector3>{{9, 0, 0}, {7, 0, 0}}));

  // Growing the list moves the storage; the index cursor stays usable.
  std::vector<Vertex> many(1000, at(5, 5, 5));
  mesh.addVertices(many.data(), 1000);
  mesh.rewind();
  int count = 0;
  while (mesh.nextVertex(out)) ++count;
  EXPECT_EQ(count, 1002);
  EXPECT_EQ(*mesh.getAnchor(), Vector3(9, 0, 0));
}

TEST(Mesh, LoadTextureRebuildsOnlyWhenTheFileIsRead) {
  testsupport::GameFolder folder;
  testsupport::writeSolidBmp(folder.texture("red.bmp"), 2, 2, 0, 0, 255);
  CountingMesh mesh;
  EXPECT_FALSE(mesh.loadTexture("../textures/missing.bmp"));
  // A file that cannot be read triggers no rebuild.
  EXPECT_EQ(mesh.builds, 0);
  EXPECT_TRUE(mesh.loadTexture("../textures/red.bmp"));
  EXPECT_EQ(mesh.builds, 1);
}

TEST(Mesh, PrintsItsVertices) {
  CountingMesh mesh;
  const Vertex v[] = {at(1, -2.5f, 3), at(0.125f, 0, -1e6f)};
  mesh.addVertices(v, 2);
  testsupport::CapturedStreams streams;
  mesh.printVertices();
  // Default stream formatting drops trailing zeros and prints -1000000 as -1e+06.
  EXPECT_EQ(streams.out(), "printing Points...\n(1; -2.5; 3)\n(0.125; 0; -1e+06)\n...end\n\n");
}

}  // namespace
