#include "platform/random.h"
#include "skicore/world/rock.h"
#include "skicore/world/tree.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

struct Rgb {
  uint8_t r, g, b;
};

template <typename T>
struct Traits;
template <>
struct Traits<Rock> {
  static constexpr const char* file = "rock.bmp";
  static constexpr const char* first = "erster Fels, erstelle DL\n";
  static constexpr const char* last = "letzter Fels geloescht, entferne DL\n";
  static constexpr Rgb texture = {150, 140, 130};  // a textured label would be darker than 190
  static constexpr int textureWidth = 4;
  static constexpr Rgb label = {255, 0, 0};
  static constexpr float labelHeight = 2.0f;
};
template <>
struct Traits<Tree> {
  static constexpr const char* file = "tree.bmp";
  static constexpr const char* first = "erster Tree, erstelle DL\n";
  static constexpr const char* last = "letzter Tree geloescht, entferne DL\n";
  static constexpr Rgb texture = {60, 120, 60};  // the crown stays darker than its label
  static constexpr int textureWidth = 2;
  static constexpr Rgb label = {0, 255, 0};
  static constexpr float labelHeight = 3.0f;
};

// A texture file beside the run folder, as "../textures/<name>" expects. The
// game uploads a pixel's bytes in file order (blue first) as RGB, so the file
// holds the uploaded colour's red byte first.
void writeTexture(const testsupport::GameFolder& folder, const char* name, int width, int height, Rgb uploaded) {
  testsupport::writeSolidBmp(folder.texture(name), width, height, uploaded.r, uploaded.g, uploaded.b);
}

// Unlit, untextured, the game's texture parameters; a camera 12 m in front of
// the origin looking along -z, 1.5 m up.
class ObstacleGl : public ::testing::Test {
 protected:
  void SetUp() override {
    writeTexture(folder, "rock.bmp", 4, 2, Traits<Rock>::texture);
    writeTexture(folder, "tree.bmp", 2, 4, Traits<Tree>::texture);
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    skicoretest::useGameTextureState();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.5f, 0.7f, 1.0f, 1.0f);
    lookFrom(Vector3(0, 1.5f, 12), Vector3(0, 1.5f, 0));
  }

  void TearDown() override {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Rock::getInstanceCount(), 0);
    EXPECT_EQ(Tree::getInstanceCount(), 0);
  }

  static void lookFrom(Vector3 eye, Vector3 centre) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kGlWindowWidth) / kGlWindowHeight, 1.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
  }

  static testsupport::WindowPixel project(Vector3 world) {
    return testsupport::projectToWindow(world.x, world.y, world.z);
  }

  static Rgb pixel(const std::vector<uint8_t>& rgb, testsupport::WindowPixel at) {
    const uint8_t* p = &rgb[(static_cast<size_t>(at.row) * kGlWindowWidth + at.column) * 3];
    return {p[0], p[1], p[2]};
  }

  testsupport::GameFolder folder;
  testsupport::CapturedStreams console;
};

template <typename T>
class SharedModel : public ObstacleGl {};
using ObstacleTypes = ::testing::Types<Rock, Tree>;
TYPED_TEST_SUITE(SharedModel, ObstacleTypes);

// The list names OpenGL has in use, among the first few thousand.
std::vector<unsigned> listNamesInUse() {
  std::vector<unsigned> names;
  for (unsigned name = 1; name < 4096; ++name)
    if (glIsList(name)) names.push_back(name);
  return names;
}

TYPED_TEST(SharedModel, OneListFromTheFirstToTheLastInstance) {
  const std::string first = Traits<TypeParam>::first;
  const std::string last = Traits<TypeParam>::last;
  const size_t namesBefore = listNamesInUse().size();
  std::vector<std::unique_ptr<TypeParam>> obstacles;
  obstacles.push_back(std::make_unique<TypeParam>());
  const unsigned list = TypeParam::getDisplayList();
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(glIsList(list));
  const BmpImage* texture = TypeParam::getTexture();
  ASSERT_NE(texture, nullptr);
  obstacles.push_back(std::make_unique<TypeParam>());
  obstacles.push_back(std::make_unique<TypeParam>());
  EXPECT_EQ(TypeParam::getDisplayList(), list);
  EXPECT_EQ(TypeParam::getTexture(), texture);
  EXPECT_EQ(listNamesInUse().size(), namesBefore + 1);
  EXPECT_EQ(this->console.log(), first);

  obstacles.erase(obstacles.begin());
  obstacles.erase(obstacles.begin());
  EXPECT_TRUE(glIsList(list));
  EXPECT_EQ(this->console.log(), first);
  obstacles.clear();
  EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(TypeParam::getDisplayList(), 0u);
  EXPECT_EQ(TypeParam::getTexture(), nullptr);
  EXPECT_EQ(listNamesInUse().size(), namesBefore);
  EXPECT_EQ(this->console.log(), first + last);

  {
    TypeParam again;
    EXPECT_TRUE(glIsList(TypeParam::getDisplayList()));
  }
  EXPECT_EQ(this->console.log(), first + last + first + last);
  EXPECT_EQ(this->console.err(), "");
  EXPECT_EQ(this->console.out(), "");
}

std::vector<unsigned char> solidPixels(Rgb c, int count) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < count; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b});
  return pixels;
}

// The texture is read once, by the first instance, and every draw of the
// list makes it current again; the bytes go as the file holds them, blue first.
TYPED_TEST(SharedModel, TextureIsReadWithTheFirstInstance) {
  const Rgb changed = {10, 20, 30};
  auto uploadedBy = [](TypeParam& obstacle) {
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    obstacle.draw();
    return skicoretest::texturePixels();
  };
  {
    TypeParam first;
    writeTexture(this->folder, Traits<TypeParam>::file, 1, 1, changed);
    TypeParam second;
    EXPECT_EQ(uploadedBy(second), solidPixels(Traits<TypeParam>::texture, 8));
    EXPECT_EQ(skicoretest::textureWidth(), Traits<TypeParam>::textureWidth);
  }
  TypeParam afterTheLast;
  EXPECT_EQ(uploadedBy(afterTheLast), solidPixels(changed, 1));
}

// The generator's first values after a seed.
constexpr uint32_t kSeed = 20050213;
std::vector<int> firstDraws(int count) {
  platform::srand(kSeed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(platform::rand());
  return draws;
}

TEST_F(ObstacleGl, ConstructionsDrawFromTheGeneratorInOrder) {
  const std::vector<int> draws = firstDraws(12);
  const struct {
    const char* order;  // R a rock, T a tree, made in this order
    std::vector<int> yawDraws;  // the draw each one's yaw comes from
    int drawsUsed;
  } cases[] = {
      {"T", {5}, 6},  // five cone turns, then the yaw
      {"R", {0}, 1},
      {"TT", {5, 6}, 7},
      {"RR", {0, 1}, 2},
      {"RTR", {0, 6, 7}, 8},
      {"TRT", {5, 6, 7}, 8},
  };
  // Each case starts from no instances, as every race does once the last
  // race's obstacles are gone; a leftover tree would skip the cone draws.
  for (const auto& c : cases) {
    ASSERT_EQ(Tree::getInstanceCount(), 0);
    platform::srand(kSeed);
    std::vector<std::unique_ptr<WorldObject>> made;
    for (const char* kind = c.order; *kind != '\0'; ++kind) {
      if (*kind == 'R') made.push_back(std::make_unique<Rock>());
      else made.push_back(std::make_unique<Tree>());
    }
    EXPECT_EQ(platform::rand(), draws[c.drawsUsed]) << c.order;
    for (size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(made[i]->getRotation().y, randomTurnDegrees(draws[c.yawDraws[i]])) << c.order << " " << i;
  }
}

// Seen from the front under an orthographic projection, the model's vertices
// come back in the tree's own frame. Each cone's rim lies at angles of
// -turn + k x 18 degrees (the mantle at multiples of 36, the hollow's rim in
// between), so the turn can be read back modulo 18 degrees.
TEST_F(ObstacleGl, EachConeOfTheModelTurnsByItsOwnDraw) {
  const std::vector<int> draws = firstDraws(5);
  std::vector<float> turns;
  for (int draw : draws) turns.push_back(randomTurnDegrees(draw));
  for (size_t i = 0; i < turns.size(); ++i)
    for (size_t j = i + 1; j < turns.size(); ++j)
      ASSERT_GT(std::abs(std::remainder(turns[i] - turns[j], 18.0f)), 1.0f) << "the seed cannot tell cones apart";

  platform::srand(kSeed);
  Tree tree;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -1, 6, -3, 3);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<Vector3> points;
  for (Vector3 w : skicoretest::feedbackVertices([] { glCallList(Tree::getDisplayList()); })) {
    GLdouble x, y, z;
    gluUnProject(w.x, w.y, w.z, modelview, projection, viewport, &x, &y, &z);
    points.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }

  const struct {
    float base, radius;
  } cones[] = {{1.0f, 1.5f}, {1.7f, 1.2f}, {2.4f, 0.9f}, {3.1f, 0.6f}, {3.7f, 0.3f}};
  for (int k = 0; k < 5; ++k) {
    int rimVertices = 0;
    for (Vector3 p : points) {
      if (std::abs(p.y - cones[k].base) > 1e-3f || std::abs(std::hypot(p.x, p.z) - cones[k].radius) > 1e-3f) continue;
      ++rimVertices;
      const float angle = std::atan2(p.z, p.x) * 180.0f / 3.1415927f;
      EXPECT_NEAR(std::remainder(angle + turns[k], 18.0f), 0.0f, 0.05f) << "cone " << k << " at " << angle;
    }
    EXPECT_GE(rimVertices, 22) << "cone " << k;
  }
}

// The driver may join the list's strips with repeated vertices; only the
// triangles with three distinct corners are the model's.
TEST_F(ObstacleGl, RockModelIsTwoStripsOf31Triangles) {
  Rock rock;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -4, 2, -3, 3);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const auto corners = skicoretest::feedbackVertices([] { glCallList(Rock::getDisplayList()); });
  ASSERT_EQ(corners.size() % 3, 0u);
  int triangles = 0;
  for (size_t i = 0; i < corners.size(); i += 3)
    if (corners[i] != corners[i + 1] && corners[i + 1] != corners[i + 2] && corners[i] != corners[i + 2]) ++triangles;
  EXPECT_EQ(triangles, 9 + 22);
}

TEST_F(ObstacleGl, DrawingLeavesNormalizeOffAndTheMatricesAsTheyWere) {
  glEnable(GL_TEXTURE_2D);  // as the game draws
  Rock rock;
  Tree tree;
  rock.moveBy(Vector3(-3, 0, 0));
  tree.moveBy(Vector3(3, 0, 0));
  for (WorldObject* obstacle : std::initializer_list<WorldObject*>{&rock, &tree}) {
    float before[16], after[16];
    GLint depthBefore = 0, depthAfter = 0;
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    obstacle->draw();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  }
}

// The label is drawn after the model, so neither the model's colour nor the
// texturing it leaves on may reach it; it is drawn even when the shared list
// is gone.
TYPED_TEST(SharedModel, LabelAboveTheModelInTheClassColour) {
  TypeParam obstacle;
  const Vector3 spot(-2, -1, 0);
  obstacle.moveBy(spot);
  obstacle.setRotation(Vector3());
  const auto [column, row] = this->project(spot + Vector3(-0.5f, Traits<TypeParam>::labelHeight, 0));
  const Rgb wanted = Traits<TypeParam>::label;
  for (bool isListGone : {false, true}) {
    if (isListGone) glDeleteLists(TypeParam::getDisplayList(), 1);
    glDisable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    obstacle.draw();
    const auto rgb = testsupport::readFramebuffer();
    int labelPixels = 0;
    // Four 8 x 13 glyphs from the raster position, reaching 2 pixels below it.
    for (int y = row - 12; y <= row + 3; ++y)
      for (int x = column - 1; x <= column + 33; ++x) {
        const Rgb p = this->pixel(rgb, {x, y});
        auto matches = [](uint8_t value, uint8_t full) { return full ? value > 190 : value < 40; };
        if (matches(p.r, wanted.r) && matches(p.g, wanted.g) && matches(p.b, wanted.b)) ++labelPixels;
      }
    EXPECT_GE(labelPixels, 20) << (isListGone ? "without list" : "with list");
  }
}

// Lit as in a race and standing on a snow plane at their origins, as race
// set-up puts them on the ground. The rock is drawn first: a label drawn with
// the rock's texturing still on crashes llvmpipe at the tree's untextured trunk.
TEST_F(ObstacleGl, PictureOfARockAndATree) {
  const float lightDirection[4] = {0.4f, 1.0f, 0.6f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightDirection);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  lookFrom(Vector3(0, 3, 12), Vector3(0, 1, 0));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1, 1, 1);
  glNormal3f(0, 1, 0);
  glBegin(GL_QUADS);
  glVertex3f(-20, 0, 20);
  glVertex3f(20, 0, 20);
  glVertex3f(20, 0, -20);
  glVertex3f(-20, 0, -20);
  glEnd();

  glEnable(GL_TEXTURE_2D);
  platform::srand(kSeed);  // the same turns in every picture
  Rock rock;
  Tree tree;
  rock.moveBy(Vector3(-2.5f, 0, 0));
  tree.moveBy(Vector3(2.5f, 0, 0));
  rock.draw();
  tree.draw();
  const auto rgb = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("obstacles_rock_and_tree", kGlWindowWidth, kGlWindowHeight, rgb);
  EXPECT_TRUE(testsupport::matchesReferencePicture("obstacles_rock_and_tree", kGlWindowWidth, kGlWindowHeight, rgb));
  glDisable(GL_LIGHT0);

  auto isSky = [](Rgb p) { return std::abs(p.r - 128) < 3 && std::abs(p.g - 178) < 3 && p.b > 250; };
  const Rgb snow = pixel(rgb, project(Vector3(0, 0, 2)));
  auto isSnow = [snow](Rgb p) { return p.r == snow.r && p.g == snow.g && p.b == snow.b; };
  EXPECT_FALSE(isSky(snow));
  const Rgb rockSide = pixel(rgb, project(Vector3(-2.5f, 0.8f, 0)));
  EXPECT_FALSE(isSky(rockSide) || isSnow(rockSide));
  EXPECT_TRUE(isSky(pixel(rgb, project(Vector3(-2.5f, 2.3f, 0)))));  // above the rock and its label
  const Rgb crown = pixel(rgb, project(Vector3(2.5f, 2.0f, 0)));
  EXPECT_GT(crown.g, 2 * crown.r);
  EXPECT_GT(crown.g, 2 * crown.b);
  const Rgb trunk = pixel(rgb, project(Vector3(2.5f, 0.3f, 0)));
  EXPECT_FALSE(isSky(trunk) || isSnow(trunk));
  EXPECT_FALSE(isSky(pixel(rgb, project(Vector3(2.5f, 4.0f, 0)))));  // the top cone
  EXPECT_TRUE(isSky(pixel(rgb, project(Vector3(2.5f, 4.6f, 0)))));   // above its tip
}

}  // namespace
