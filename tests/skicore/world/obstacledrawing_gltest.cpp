/*
 * Compares drawObstaclesInView with drawing every obstacle in turn: fewer may be drawn, but the
 * picture and the OpenGL state left behind must be identical. Rocks and trees are wrapped in a
 * subclass that counts draw calls in a global. Both passes go through drawn(), which presets the
 * state, clears the window, runs the pass and records what it leaves.
 */
#include "skicore/world/obstacledrawing.h"
#include "skicore/world/rock.h"
#include "skicore/world/tree.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Reset by drawn() before each pass, so it holds the count of the latest pass only.
int drawCount = 0;

template <typename Model>
class Counted : public Model {
 public:
  // Counts the call and then draws the real model, so the picture is unaffected.
  void draw() override {
    ++drawCount;
    Model::draw();
  }
};

// What the drawing leaves besides the picture.
struct Leftovers {
  std::vector<uint8_t> picture;
  bool isTextured, isNormalizing;
  // Current values outlive the call that set them, and later drawing inherits them; this is why
  // they are compared too.
  std::array<float, 4> colour, textureCoordinate, rasterPosition;
  std::array<float, 3> normal;
  int boundTexture;
  // Exact comparison, floats included: both passes must end on the very same values.
  bool operator==(const Leftovers& o) const {
    return picture == o.picture && isTextured == o.isTextured && isNormalizing == o.isNormalizing &&
           colour == o.colour && textureCoordinate == o.textureCoordinate && rasterPosition == o.rasterPosition &&
           normal == o.normal && boundTexture == o.boundTexture;
  }
};

// Lit, textured and fogged as in a race; a camera 1.5 m up looking along -z.
class ObstaclesInView : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeSolidBmp(folder.texture("rock.bmp"), 4, 2, 130, 140, 150);
    testsupport::writeSolidBmp(folder.texture("tree.bmp"), 2, 4, 60, 120, 60);
    skicoretest::useGameTextureState();
    skicoretest::lookAt(Vector3(0, 1.5f, 0), Vector3(0, 1.5f, -1), 1.0, 200.0);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
  }
  void TearDown() override {
    // Catches whatever the obstacles print while they are destroyed.
    testsupport::CapturedStreams quiet;
    obstacles.clear();
    for (GLenum cap : {GL_LIGHT0, GL_LIGHTING, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_NORMALIZE})
      glDisable(cap);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  template <typename Model>
  void place(float x, float z) {
    testsupport::CapturedStreams quiet;
    obstacles.push_back(std::make_unique<Counted<Model>>());
    obstacles.back()->moveBy(Vector3(x, 0, z));
  }

  template <typename Draw>
  static Leftovers drawn(Draw draw) {
    // Both passes start from this same state, so a difference afterwards can only come from what
    // was drawn.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    glColor3f(0.3f, 0.3f, 0.3f);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0.25f, 0.75f);
    glBindTexture(GL_TEXTURE_2D, 0);
    glClearColor(0.5f, 0.7f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCount = 0;
    draw();
    // The empty braces zero the arrays, which the queries below fill.
    Leftovers left{testsupport::readFramebuffer(), glIsEnabled(GL_TEXTURE_2D) != 0, glIsEnabled(GL_NORMALIZE) != 0,
                   {}, {}, {}, {}, 0};
    glGetFloatv(GL_CURRENT_COLOR, left.colour.data());
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, left.textureCoordinate.data());
    glGetFloatv(GL_CURRENT_RASTER_POSITION, left.rasterPosition.data());
    glGetFloatv(GL_CURRENT_NORMAL, left.normal.data());
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &left.boundTexture);
    return left;
  }

  Leftovers drawnOneByOne() const {
    return drawn([this] {
      for (const auto& obstacle : obstacles) obstacle->draw();
    });
  }
  Leftovers drawnInView() const {
    return drawn([this] { drawObstaclesInView(obstacles); });
  }

  testsupport::GameFolder folder;
  std::vector<std::unique_ptr<WorldObject>> obstacles;
};

TEST_F(ObstaclesInView, SkipsThoseOutOfViewButTheLastAndLeavesWhatDrawingThemAllLeaves) {
  struct Spot {
    bool isTree;
    float x, z;  // the camera looks along -z
  };
  struct Case {
    const char* what;
    std::vector<Spot> spots;
    int drawnInView;
  };
  // The expected count is the obstacles that reach into view, plus the last one even when it is
  // hidden, because its state is what remains at the end. In the second case the rock at -9 and
  // the tree at -12 are visible and the rock at 20 is last, which makes 3; with only trees behind
  // the camera, just the last is drawn.
  const Case cases[] = {
      {"the last in view", {{true, 0, -10}, {false, 0, 30}, {false, 2, -8}}, 2},
      {"the last behind the camera", {{false, 1, -9}, {true, 0, 40}, {true, 0, -12}, {false, 0, 20}}, 3},
      {"beside the view but reaching into it", {{true, 6.5f, -10}, {false, 0, 25}}, 2},
      {"only trees, all behind", {{true, 0, 20}, {true, 5, 30}, {true, -5, 25}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Spot& spot : c.spots) {
      if (spot.isTree)
        place<Tree>(spot.x, spot.z);
      else
        place<Rock>(spot.x, spot.z);
    }
    // The full pass is the reference, and its count confirms that each obstacle was drawn once.
    const Leftovers all = drawnOneByOne();
    EXPECT_EQ(drawCount, static_cast<int>(obstacles.size()));
    const Leftovers inView = drawnInView();
    EXPECT_EQ(drawCount, c.drawnInView);
    EXPECT_TRUE(inView == all);
    testsupport::CapturedStreams quiet;
    // The fixture keeps the obstacles between cases, so they must be cleared or the next case
    // would count them again.
    obstacles.clear();
  }
}

}  // namespace
