/*
 * Checks the real mountain in a live GL context: its lists and textures, ground normals, the
 * choice of visible cells, and two rendered pictures. One terrain serves the whole suite and
 * writes its visible cells into an array and counter held by the fixture, so the list left by one
 * frame seeds the next. The visibility tests clear the counter, set the matrices and then update,
 * in that order, because the frustum comes from the current GL matrices. The resulting list is
 * compared with a separate, plain flood fill.
 */
#include "imgkit/files/bmpimage.h"
#include "skicore/world/terrain.h"
#include "skicore/world/terrainvertices.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The mountain costs 6400 cell lists: one is built for all the tests here,
// with the textures that the build lays out for the game, after the texture
// state that the game sets up at start.
class TerrainGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skicoretest::useGameTextureState();
    testsupport::GameFolder folder;
    for (const char* name : {"tree.bmp", "rock.bmp", "snow.bmp"})
      std::filesystem::copy_file(std::string(SNOWVALE_RUN_DIR) + "/textures/" + name, folder.texture(name));
    // Catches what the constructor and printVisibility print. The text is copied to firstOutput
    // because the capture ends with this function, while a test reads it later.
    testsupport::CapturedStreams streams;
    terrain = std::make_unique<Terrain>(visibleQuads, &visibleQuadCount);
    terrain->printVisibility();
    firstOutput = new std::string(streams.out() + streams.err());
  }
  static void TearDownTestSuite() {
    terrain.reset();
    delete firstOutput;
  }

  // No lights, no fog.
  void SetUp() override {
    glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    skicoretest::useGameTextureState();
  }

  static void lookFrom(Vector3 eye, Vector3 centre, float fieldOfView = 60.0f) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, static_cast<double>(testsupport::kGlWindowWidth) / testsupport::kGlWindowHeight, 1.0,
                   4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
  }

  // Projection and model-view whose product has only this last element: every
  // plane becomes (0, 0, 0, w).
  static void planesAll(float w) {
    // GL stores matrices by column, so the last element is the constant term of clip w. Every
    // point maps to (0, 0, 0, w), wherever it lies. With w = 0 each plane distance is 0, which
    // counts as outside; with w = 1 it is 1, which counts as inside.
    const float onlyW[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, w};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(onlyW);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // Returns a copy, since the next update overwrites the array. Entries from visibleQuadCount
  // onwards are leftovers and are not part of the list.
  static std::vector<int> listed() { return std::vector<int>(visibleQuads, visibleQuads + visibleQuadCount); }

  // What the fill must end with: the cells that pass the frustum test and are
  // reached from the seeds through passing cells, plus the start cell and its
  // neighbours whatever the test says.
  static std::set<int> expectedVisible(int start, const std::vector<int>& previous) {
    // Reads the matrices as they stand, so call this after lookFrom and before anything changes
    // them.
    float modelView[16], projection[16], planes[6][4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    Terrain::frustumFromMatrices(modelView, projection, planes);
    // One sample point inside all the planes is enough for a cell to pass.
    auto passes = [&planes](int cell) {
      for (int i = 0; i < Quad::kSamplePoints; ++i)
        if (terrain->getCells()[cell].isSampleInside(planes, i)) return true;
      return false;
    };
    // Seeds spread the fill even when they fail the test themselves. That matters after a turn,
    // when much of the previous list is out of view but may still border cells that are in view.
    std::vector<int> seeds(previous);
    seeds.push_back(start);
    for (int n : Terrain::getNeighbours(start)) seeds.push_back(n);
    std::set<int> reached(seeds.begin(), seeds.end());
    std::vector<int> open(seeds);
    // A cell is marked as reached when it is pushed, so none found here is pushed twice and the
    // loop ends. The order of visits does not matter, because the result is compared as a set.
    while (!open.empty()) {
      const int cell = open.back();
      open.pop_back();
      for (int n : Terrain::getNeighbours(cell))
        if (!reached.count(n) && passes(n)) {
          reached.insert(n);
          open.push_back(n);
        }
    }
    std::set<int> result{start};
    for (int n : Terrain::getNeighbours(start)) result.insert(n);
    // Seeds entered reached untested, so they are tested now; a stale cell from the previous frame
    // drops out here.
    for (int cell : reached)
      if (passes(cell)) result.insert(cell);
    return result;
  }

  static void expectDistinct(const std::vector<int>& cells) {
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size());
  }

  // The terrain holds pointers to this array and the counter, so both must outlive it and keep
  // their values from test to test.
  static int visibleQuads[kCellCount];
  static unsigned visibleQuadCount;
  static std::unique_ptr<Terrain> terrain;
  static std::string* firstOutput;
};

int TerrainGl::visibleQuads[kCellCount];
unsigned TerrainGl::visibleQuadCount = 0;
std::unique_ptr<Terrain> TerrainGl::terrain;
std::string* TerrainGl::firstOutput = nullptr;

TEST_F(TerrainGl, BuildsTheWholeMountainListAndEveryCellList) {
  // No update has run yet, so the counter is still 0 and all 6400 cells count as clipped.
  EXPECT_EQ(*firstOutput, "Quads visible: 0 // clipped: 6400\n");
  EXPECT_TRUE(glIsList(terrain->getDisplayList()));
  int cellsWithList = 0;
  for (int i = 0; i < kCellCount; ++i) cellsWithList += glIsList(terrain->getCells()[i].getDisplayList()) ? 1 : 0;
  EXPECT_EQ(cellsWithList, kCellCount);
  ASSERT_EQ(terrain->getTextures().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GT(terrain->getTextures().at(i)->getDimX(), 0);
    EXPECT_EQ(terrain->getTextures().at(i)->getChannels(), 3);
  }
  // Table entry 40 lies in the first grid row: x = 25 x 40 - 1050 = -50 and z = 1025. Heights are
  // relative to 4478 m.
  EXPECT_EQ(*terrain->getAnchor(), Vector3(-50, static_cast<float>(heightTable[40].altitude - 4478.0f), 1025));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TerrainGl, UploadsOnlyTexturesItHas) {
  auto bytesOf = [](int index) {
    const BmpImage* image = terrain->getTextures().at(index);
    return std::vector<unsigned char>(image->getData(), image->getData() + image->getDimX() * image->getDimY() * 3);
  };
  terrain->uploadTextureAt(kSnowTexture);
  EXPECT_EQ(skicoretest::texturePixels(), bytesOf(kSnowTexture));
  // Only indices 0 to 2 exist, so this must leave the snow texture in place.
  terrain->uploadTextureAt(3);
  EXPECT_EQ(skicoretest::texturePixels(), bytesOf(kSnowTexture));
  // Without an index the tree texture goes up; snow was current until now, so the change shows.
  terrain->uploadTexture();
  EXPECT_EQ(skicoretest::texturePixels(), bytesOf(kTreeTexture));
}

TEST_F(TerrainGl, GroundNormalIsMissingOnlyRightAtTheSummit) {
  // The summit is matched with a small tolerance on each axis: 0.0009 still counts as the summit,
  // while 0.002 in height alone does not.
  EXPECT_TRUE(terrain->getGroundNormal(Vector3(0, 0, 0)).isZero());
  EXPECT_TRUE(terrain->getGroundNormal(Vector3(0.0009f, -0.0009f, 0.0009f)).isZero());
  // Just north of the origin lies cell 3242, one row of 80 before the origin's own cell 3322.
  EXPECT_EQ(terrain->getGroundNormal(Vector3(0, 0, 0.01f)), terrain->getCells()[3242].getNormalA());
  EXPECT_FALSE(terrain->getGroundNormal(Vector3(0, 0.002f, 0)).isZero());
  EXPECT_EQ(terrain->getHeightAboveGround(Vector3(0, 0, 0)), 0.0f);
}

TEST_F(TerrainGl, CameraFacingAwayKeepsTheStartCellAndItsNeighbours) {
  // Drops the cells left by earlier tests, which would otherwise act as seeds.
  visibleQuadCount = 0;
  planesAll(0.0f);  // every point lies on every plane: outside
  terrain->updateVisibleQuads(Vector3(0, 0, 0));
  // The order is fixed too: the start cell, its neighbours to the east and west, then the row to
  // the south (+80) and the row to the north (-80).
  EXPECT_EQ(listed(), (std::vector<int>{3322, 3323, 3321, 3401, 3402, 3403, 3243, 3242, 3241}));
}

TEST_F(TerrainGl, FillReachesEveryCellWhenNothingIsOutside) {
  visibleQuadCount = 0;
  planesAll(1.0f);
  terrain->updateVisibleQuads(Vector3(0, 0, 0));
  const std::vector<int> cells = listed();
  EXPECT_EQ(cells.size(), static_cast<std::size_t>(kCellCount));
  expectDistinct(cells);
  EXPECT_EQ(cells.front(), 3322);
}

TEST_F(TerrainGl, CulledFramePictureListsTheCellsInFrontAndNotThoseBehind) {
  const Vector3 viewer(0, 0, 0);
  const int start = Terrain::getQuadIndex(viewer);
  // 500 m is 20 cells of 25 m, far beyond the neighbours that are listed whatever the test says.
  const int inFront = Terrain::getQuadIndex(Vector3(0, 0, 500));
  const int behind = Terrain::getQuadIndex(Vector3(0, 0, -500));

  visibleQuadCount = 0;
  lookFrom(Vector3(0, 40, -30), Vector3(0, -600, 500));  // north and down
  std::set<int> expected = expectedVisible(start, {});
  glClearColor(0.5f, 0.6f, 0.8f, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  // Refreshes the visible list itself before drawing, so no separate update is needed before the
  // list is read.
  terrain->drawVisible(viewer);
  const std::vector<uint8_t> picture = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("terrain_culled_north", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                               picture);
  EXPECT_TRUE(testsupport::matchesReferencePicture("terrain_culled_north", testsupport::kGlWindowWidth,
                                                   testsupport::kGlWindowHeight, picture));
  std::vector<int> cells = listed();
  expectDistinct(cells);
  EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), expected);
  EXPECT_TRUE(expected.count(inFront));
  EXPECT_FALSE(expected.count(behind));
  // The bounds rule out both trivial results: the nine forced cells alone, and the whole mountain
  // with nothing culled.
  EXPECT_GT(cells.size(), 200u);
  EXPECT_LT(cells.size(), 6400u);

  // The next frame starts from this list: turned south, the northern cells go.
  const std::vector<int> previous = cells;
  lookFrom(Vector3(0, 40, 30), Vector3(0, -600, -500));
  expected = expectedVisible(start, previous);
  terrain->updateVisibleQuads(viewer);
  cells = listed();
  expectDistinct(cells);
  EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), expected);
  EXPECT_TRUE(expected.count(behind));
  EXPECT_FALSE(expected.count(inFront));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The menu background: the whole mountain in one list, from the south-east.
TEST_F(TerrainGl, WholeMountainPictureShowsSnowAtTheTopAndGreenBelow) {
  lookFrom(Vector3(2300, 900, -2600), Vector3(0, -550, 0), 45.0f);
  glClearColor(0.5f, 0.6f, 0.8f, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  terrain->draw();
  // SetUp does not touch face culling, so leaving it on would carry over into later tests.
  glDisable(GL_CULL_FACE);
  const std::vector<uint8_t> picture = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("terrain_whole_mountain", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                               picture);
  EXPECT_TRUE(testsupport::matchesReferencePicture("terrain_whole_mountain", testsupport::kGlWindowWidth,
                                                   testsupport::kGlWindowHeight, picture));

  // Finds the picture's colour at the ground point (x, z), using the matrices of the view just
  // drawn.
  auto pixelAt = [&picture](float x, float z) {
    double model[16], projection[16], wx, wy, wz;
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The height above ground of a point at y = 0 is minus the ground's own height. Where the
    // ground lies at -600 the call gives 600, and the negation gives -600 back.
    const float y = -terrain->getHeightAboveGround(Vector3(x, 0, z));
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    // Window y counts up from the bottom, while picture rows count down from the top: wy = 0 falls
    // in the last row.
    const int column = static_cast<int>(wx), row = testsupport::kGlWindowHeight - 1 - static_cast<int>(wy);
    EXPECT_TRUE(column >= 0 && column < testsupport::kGlWindowWidth && row >= 0 &&
                row < testsupport::kGlWindowHeight);
    const uint8_t* p = &picture[(static_cast<std::size_t>(row) * testsupport::kGlWindowWidth + column) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Snow must be bright in its weakest channel. The sky cannot pass by mistake, as its red is only
  // about 128.
  for (auto [x, z] : {std::pair{40.0f, -40.0f}, {120.0f, -60.0f}, {60.0f, -150.0f}}) {
    const auto snow = pixelAt(x, z);
    EXPECT_GT(std::min({snow[0], snow[1], snow[2]}), 200) << x << ", " << z;
  }
  // Lower ground must be clearly green, 30 above both red and blue. The sky fails here too: its
  // weakest channel is about 128, not below 120.
  for (auto [x, z] : {std::pair{600.0f, -900.0f}, {300.0f, -950.0f}, {500.0f, -850.0f}}) {
    const auto low = pixelAt(x, z);
    EXPECT_LT(std::min({low[0], low[1], low[2]}), 120) << x << ", " << z;
    EXPECT_GT(low[1], low[0] + 30) << x << ", " << z;
    EXPECT_GT(low[1], low[2] + 30) << x << ", " << z;
  }
}

}  // namespace
