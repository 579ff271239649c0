/*
 * Checks what Mesh does with a live OpenGL context: drawing its list under its own transform,
 * drawing normals and uploading its texture. A small subclass compiles the vertices as points, and
 * feedback mode returns where they land, so geometry is compared as window positions and not as
 * pixels. The display list is built explicitly after the vertices are added, because draw() alone
 * draws nothing without it.
 */
#include "skicore/world/mesh.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// A mesh whose list draws its vertices as points.
class PointMesh : public Mesh {
 public:
  ~PointMesh() {
    // Name 0 means that no list was ever made.
    if (displayList != 0) glDeleteLists(displayList, 1);
  }
  std::unique_ptr<Vector3> getAnchor() override { return std::make_unique<Vector3>(vertices.at(0).position); }
  void buildDisplayList() override {
    // The name is made once; compiling into it again replaces the old content, so a rebuild leaves
    // no list behind.
    if (displayList == 0) displayList = glGenLists(1);
    glNewList(displayList, GL_COMPILE);
    glBegin(GL_POINTS);
    for (const Vertex& v : vertices) v.emitPosition();
    glEnd();
    glEndList();
  }
};

// Identity matrices: object coordinates are normalised device coordinates.
class MeshDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // Does the viewport's mapping by hand: x = 0.5 lands at three quarters of the width. Depth 0
  // lies halfway in the default range, hence 0.5.
  static Vector3 window(float x, float y) {
    return Vector3((x + 1) / 2 * testsupport::kGlWindowWidth, (y + 1) / 2 * testsupport::kGlWindowHeight, 0.5f);
  }
};

TEST_F(MeshDrawing, DrawsItsListInsideItsOwnTransform) {
  PointMesh mesh;
  const Vertex v(Vector3(0.25f, 0, 0), Color());
  mesh.addVertices(&v, 1);
  EXPECT_TRUE(skicoretest::feedbackVertices([&] { mesh.draw(); }).empty());  // no list yet

  mesh.buildDisplayList();
  // The list is already compiled here, so the move and rotation must take effect when it is drawn.
  mesh.move(0.5f, 0, 0);
  mesh.rotate(90, 90, 0);
  // Rotated about z, then y, then x, then moved: (0.25, 0, 0) -> (0, 0, -0.25)
  // -> (0, 0.25, 0) -> (0.5, 0.25, 0).
  const auto drawn = skicoretest::feedbackVertices([&] { mesh.draw(); });
  ASSERT_EQ(drawn.size(), 1u);
  const Vector3 expected = window(0.5f, 0.25f);
  EXPECT_NEAR(drawn[0].x, expected.x, 0.01f);
  EXPECT_NEAR(drawn[0].y, expected.y, 0.01f);
  EXPECT_NEAR(drawn[0].z, expected.z, 0.01f);

  float matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  // Element 12 is the x translation in column-major order; a matrix left on the stack would show
  // 0.5.
  EXPECT_EQ(matrix[12], 0.0f);  // the transform was popped again
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawing, DrawsNormalsFromEachVertex) {
  PointMesh mesh;
  const Vertex v[] = {Vertex(Vector3(0, 0, 0), Vector3(0.5f, 0, 0), Color()),
                      Vertex(Vector3(-0.5f, 0, 0), Vector3(0, 0.5f, 0), Color())};
  mesh.addVertices(v, 2);
  const auto drawn = skicoretest::feedbackVertices([&] { mesh.drawNormals(); });
  // Each normal is a line with two ends, the vertex and the vertex plus its normal: (-0.5, 0) and
  // (0, 0.5) end at (-0.5, 0.5).
  ASSERT_EQ(drawn.size(), 4u);
  const Vector3 expected[4] = {window(0, 0), window(0.5f, 0), window(-0.5f, 0), window(-0.5f, 0.5f)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(drawn[i].x, expected[i].x, 0.01f) << i;
    EXPECT_NEAR(drawn[i].y, expected[i].y, 0.01f) << i;
  }
}

TEST_F(MeshDrawing, UploadsItsTexture) {
  testsupport::GameFolder folder;
  testsupport::writeSolidBmp(folder.texture("blue.bmp"), 2, 4, 200, 10, 20);
  PointMesh mesh;
  mesh.uploadTexture();
  EXPECT_EQ(skicoretest::textureWidth(), 0);  // the empty image of a new mesh
  ASSERT_TRUE(mesh.loadTexture("../textures/blue.bmp"));
  mesh.uploadTexture();
  EXPECT_EQ(skicoretest::textureWidth(), 2);
  EXPECT_EQ(skicoretest::textureHeight(), 4);
  // The file's bytes, blue first, as RGB.
  const std::vector<unsigned char> pixels = skicoretest::texturePixels();
  // 2 x 4 texels of three bytes.
  ASSERT_EQ(pixels.size(), 24u);
  EXPECT_EQ(pixels[0], 200);
  EXPECT_EQ(pixels[1], 10);
  EXPECT_EQ(pixels[2], 20);
}

}  // namespace
