/*
 * Tests the drawn figures, Carver and Boarder, through their common base Avatar: looks, colour
 * masks, random colours, copies and the display list each figure is drawn from. The list records
 * GL state when it is built, so the state at the time of construction, setSegments or rebuild
 * matters, and several tests set it on purpose to tell an old list from a new one. Pictures go
 * through render(), which places the figures and reads back the pixels. Tests with random colours
 * seed the platform generator first, because the order and number of its draws is part of what is
 * checked.
 */
#include "platform/random.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/boarder.h"
#include "skicore/racers/carver.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include <algorithm>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

// The game's lit scene: depth test, back-face culling, one light and colour
// material.
class FigureTest : public ::testing::Test {
 protected:
  // The light switches are set before a test builds its figures, since a list brings back the
  // lighting state of its build.
  void SetUp() override {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(kGlWindowWidth) / kGlWindowHeight, 0.1, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // GL keeps an error until it is read, so this one check covers the calls made since the last
    // read.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // Compared before and after a draw to show that each matrix push has its pop.
  static int modelViewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
  }

  // Draws the figures side by side, seen from the front-left and a bit
  // above, and returns the picture.
  static std::vector<uint8_t> render(std::initializer_list<Avatar*> figures) {
    glClearColor(0.85f, 0.9f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The camera backs off as the row grows: 5 units for two figures, 7.5 for four.
    const double distance = 2.5 + 1.25 * figures.size();
    gluLookAt(-distance, 1.8, distance / 2.0, 0.0, 0.7, 0.0, 0.0, 1.0, 0.0);
    const float light[] = {-1.0f, 1.0f, 1.0f, 0.0f};
    // GL transforms the light by the current modelview matrix, so it has to be set after gluLookAt
    // to stay fixed to the scene. The last component 0 makes it a direction, not a place.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    // Centres the row on the origin with 2.2 between neighbours: two figures stand at 1.1 and
    // -1.1, four at 3.3, 1.1, -1.1 and -3.3.
    float z = (static_cast<float>(figures.size()) - 1.0f) * 1.1f;
    for (Avatar* figure : figures) {
      glPushMatrix();
      glTranslatef(0.0f, 0.0f, z);
      figure->draw();
      glPopMatrix();
      z -= 2.2f;
    }
    return testsupport::readFramebuffer();
  }

  // Counts pixels whose three channel differences add up to more than 30, so small rounding
  // differences from the given colour do not count.
  static int pixelsUnlike(const std::vector<uint8_t>& rgb, uint8_t r, uint8_t g, uint8_t b) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      if (std::abs(rgb[i] - r) + std::abs(rgb[i + 1] - g) + std::abs(rgb[i + 2] - b) > 30) ++count;
    return count;
  }
};

TEST_F(FigureTest, CarverAndBoarderPicture) {
  Carver carver;
  Boarder boarder;
  carver.setSegments(10);
  boarder.setSegments(10);
  const auto picture = render({&carver, &boarder});
  testsupport::saveArtefactPng("figures_carver_and_boarder", kGlWindowWidth, kGlWindowHeight, picture);
  EXPECT_TRUE(testsupport::matchesReferencePicture("figures_carver_and_boarder", kGlWindowWidth, kGlWindowHeight, picture));
  // 217, 230, 255 is render()'s clear colour in bytes (0.85 * 255 = 216.75, 0.9 * 255 = 229.5), so
  // this counts the pixels the figures cover. Change both together.
  EXPECT_GT(pixelsUnlike(picture, 217, 230, 255), 5000);
  EXPECT_EQ(carver.getType(), kCarverFigure);
  EXPECT_EQ(boarder.getType(), kBoarderFigure);
}

TEST_F(FigureTest, RandomLooksPicture) {
  platform::srand(2143);
  Carver carvers[2];
  Boarder boarders[2];
  // The figures share one generator, so this order decides which of them gets which colours.
  for (Avatar* figure : std::initializer_list<Avatar*>{&carvers[0], &boarders[0], &carvers[1], &boarders[1]}) {
    figure->setSegments(10);
    figure->randomizeColors(BodyPart::kAll);
  }
  const auto picture = render({&carvers[0], &boarders[0], &carvers[1], &boarders[1]});
  testsupport::saveArtefactPng("figures_random_looks", kGlWindowWidth, kGlWindowHeight, picture);
  // This picture is saved for viewing but not compared with a reference; only the covered area is
  // checked.
  EXPECT_GT(pixelsUnlike(picture, 217, 230, 255), 5000);
}

const Color kWhite(1.0f, 1.0f, 1.0f);
// The order must match the array of old colours in SetColorFollowsTheMask, which is read with the
// same index.
const int kEveryPart[] = {BodyPart::kHair,   BodyPart::kSkin,     BodyPart::kJacket,
                          BodyPart::kGloves, BodyPart::kTrousers, BodyPart::kShoes};

// Calls the figure's list with texturing off and tells whether the list
// switched it on: a list does so only when it was built with texturing on.
bool listSwitchesTexturingOn(Avatar& figure) {
  glDisable(GL_TEXTURE_2D);
  figure.draw();
  const bool isOn = glIsEnabled(GL_TEXTURE_2D);
  // Texturing is left off for the caller whatever the list did.
  glDisable(GL_TEXTURE_2D);
  return isOn;
}

TEST_F(FigureTest, StartsWithTheDefaultLook) {
  Boarder figure;
  EXPECT_EQ(figure.getSegments(), 4.0f);
  // The random looks depend on these defaults: skin and hair are drawn until they differ from the
  // present colour, so another default changes how many numbers are drawn.
  EXPECT_TRUE(figure.getColor(BodyPart::kShoes) == Color(0.2f, 0.2f, 0.0f));
  EXPECT_TRUE(figure.getColor(BodyPart::kTrousers) == Color(0.8f, 0.4f, 0.0f));
  EXPECT_TRUE(figure.getColor(BodyPart::kJacket) == Color(1.0f, 1.0f, 0.0f));
  EXPECT_TRUE(figure.getColor(BodyPart::kGloves) == Color(0.8f, 0.8f, 0.9f));
  EXPECT_TRUE(figure.getColor(BodyPart::kSkin) == Color(1.0f, 0.6f, 0.4f));
  EXPECT_TRUE(figure.getColor(BodyPart::kHair) == Color(0.4f, 0.2f, 0.0f));
  const std::unique_ptr<Vector3> anchor = figure.getAnchor();
  EXPECT_EQ(*anchor, Vector3());
}

TEST_F(FigureTest, ListRestoresTheStateOfItsBuild) {
  glEnable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  Carver litFigure;
  glDisable(GL_LIGHTING);
  Boarder unlitFigure;

  const int depth = modelViewDepth();
  // Both switches are turned to the opposite of what litFigure was built with, so a list that
  // leaves them alone cannot pass.
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  litFigure.draw();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  unlitFigure.draw();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(modelViewDepth(), depth);
  glEnable(GL_TEXTURE_2D);
  // The Carver is built before the function's body turns texturing off, so its list records
  // texturing on.
  EXPECT_TRUE(listSwitchesTexturingOn(*std::make_unique<Carver>()));
}

TEST_F(FigureTest, SegmentsRebuildOnlyOnAChange) {
  // Texturing is on for the first build only and serves as a marker: any later rebuild happens
  // with it off and loses it.
  glEnable(GL_TEXTURE_2D);
  Carver figure;
  glDisable(GL_TEXTURE_2D);
  figure.setSegments(3);
  figure.setSegments(4);
  // The marker also shows that setSegments(3) built nothing. The 4 is the count the figure started
  // with, so that call changes nothing either.
  EXPECT_EQ(figure.getSegments(), 4.0f);
  EXPECT_TRUE(listSwitchesTexturingOn(figure));  // still the first list
  figure.setSegments(10);
  EXPECT_EQ(figure.getSegments(), 10.0f);
  EXPECT_FALSE(listSwitchesTexturingOn(figure));
}

TEST_F(FigureTest, SetColorFollowsTheMask) {
  Carver figure;
  const Color before[] = {figure.getColor(BodyPart::kHair),   figure.getColor(BodyPart::kSkin),
                          figure.getColor(BodyPart::kJacket), figure.getColor(BodyPart::kGloves),
                          figure.getColor(BodyPart::kTrousers), figure.getColor(BodyPart::kShoes)};
  const Color blue(0.0f, 0.0f, 1.0f);
  figure.setColor(blue, BodyPart::kHair | BodyPart::kJacket);
  for (int i = 0; i < 6; ++i) {
    // Parts outside the mask must keep their old colour, so both groups are checked in one pass.
    const bool isChosen = kEveryPart[i] == BodyPart::kHair || kEveryPart[i] == BodyPart::kJacket;
    EXPECT_TRUE(figure.getColor(kEveryPart[i]) == (isChosen ? blue : before[i])) << kEveryPart[i];
  }
  figure.setColor(kWhite, BodyPart::kAll);
  for (int part : kEveryPart) EXPECT_TRUE(figure.getColor(part) == kWhite) << part;
}

TEST_F(FigureTest, GetColorOfNoSinglePartIsAnError) {
  Carver figure;
  for (int mask : {8, 3, 0, -1, 128}) {
    // Fresh capture for each mask, so the comparison sees one message and not the sum of them.
    testsupport::CapturedStreams streams;
    EXPECT_TRUE(figure.getColor(mask) == kWhite);
    EXPECT_EQ(streams.err(), "Avatar::getColor(index = " + std::to_string(mask) + "): Fehler, falscher Index!\n");
  }
}

TEST_F(FigureTest, RandomSkinAndHairAlwaysChange) {
  Carver figure;
  const Color skins[] = {{1.0f, 0.6f, 0.4f}, {0.8f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.1f}, {1.0f, 0.8f, 0.2f}};
  const Color hairs[] = {{0.8f, 0.4f, 0.0f}, {0.4f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  // Each preset is tried as the starting colour with 40 seeds, so a draw that hits the present
  // colour is bound to be asked for again instead of being kept.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    for (const Color& skin : skins) {
      figure.setColor(skin, BodyPart::kSkin);
      // Seeding again before each call gives every starting colour the same numbers, and a failure
      // can be repeated from the seed it prints.
      platform::srand(seed);
      figure.randomizeColors(BodyPart::kSkin);
      const Color now = figure.getColor(BodyPart::kSkin);
      EXPECT_FALSE(now == skin) << "seed " << seed;
      EXPECT_TRUE(std::find(std::begin(skins), std::end(skins), now) != std::end(skins));
    }
    for (const Color& hair : hairs) {
      figure.setColor(hair, BodyPart::kHair);
      platform::srand(seed);
      figure.randomizeColors(BodyPart::kHair);
      EXPECT_FALSE(figure.getColor(BodyPart::kHair) == hair) << "seed " << seed;
    }
  }
}

// Bots of a network race look the same on every machine only if the draws
// go shoes, gloves, jacket, trousers (red, green, blue each), skin, hair.
TEST_F(FigureTest, RandomColoursDrawInAFixedOrder) {
  Boarder figure;
  platform::srand(7);
  // Two parts take three numbers each. Shoes and jacket lie before and between them in the order
  // but are not in the mask, so they must not use up any.
  figure.randomizeColors(BodyPart::kGloves | BodyPart::kTrousers);
  const int nextDraw = platform::rand();

  platform::srand(7);
  float draws[6];
  // The generator's largest value is 32767, which maps to 1.0.
  for (float& draw : draws) draw = platform::rand() / 32767.0f;
  EXPECT_TRUE(figure.getColor(BodyPart::kGloves) == Color(draws[0], draws[1], draws[2]));
  EXPECT_TRUE(figure.getColor(BodyPart::kTrousers) == Color(draws[3], draws[4], draws[5]));
  // The number after the six must be the one that followed randomizeColors; one draw more or less
  // would shift everything drawn later.
  EXPECT_EQ(platform::rand(), nextDraw);
  EXPECT_TRUE(figure.getColor(BodyPart::kShoes) == Color(0.2f, 0.2f, 0.0f));
}

TEST_F(FigureTest, BuildsInEveryColour) {
  Carver carver;
  Boarder boarder;
  const Color colours[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.25f, 0.75f}};
  for (Avatar* figure : std::initializer_list<Avatar*>{&carver, &boarder}) {
    for (const Color& c : colours) {
      for (int part : kEveryPart) {
        figure->setColor(c, part);
        figure->draw();
        // Checked after each of the 72 changes (2 figures, 6 colours, 6 parts), and stops at the
        // first one that fails.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      }
      // Read only after all six parts are set, so a part that overwrites another one shows up.
      for (int part : kEveryPart) EXPECT_TRUE(figure->getColor(part) == c);
    }
  }
}

TEST_F(FigureTest, ChangingTheTypeKeepsTheLook) {
  Carver carver;
  carver.setColor(kWhite, BodyPart::kJacket);
  carver.setColor(Color(0.1f, 0.2f, 0.3f), BodyPart::kShoes);
  carver.setSegments(7);
  carver.move(1.0f, 2.0f, 3.0f);
  carver.rotate(0.0f, 45.0f, 0.0f);
  // Building a figure from one of the other type carries over colours, segments, position and
  // rotation, but not the type.
  Boarder boarder(carver);
  EXPECT_EQ(boarder.getType(), kBoarderFigure);
  for (int part : kEveryPart) EXPECT_TRUE(boarder.getColor(part) == carver.getColor(part)) << part;
  EXPECT_EQ(boarder.getSegments(), 7.0f);
  EXPECT_EQ(boarder.getPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(boarder.getRotation(), Vector3(0, 45, 0));
  Carver back(boarder);
  EXPECT_TRUE(back.getColor(BodyPart::kJacket) == kWhite);
}

TEST_F(FigureTest, ACopyOwnsItsOwnList) {
  static_assert(!std::is_copy_assignable<Avatar>::value, "figures are never assigned");
  auto original = std::make_unique<Carver>();
  original->setSegments(10);
  Carver copy(*original);
  // The original goes first. If the copy drew from the same list, and that list was deleted with
  // the original, the picture would stay empty.
  original.reset();
  EXPECT_GT(pixelsUnlike(render({&copy}), 217, 230, 255), 2000);
}

TEST_F(FigureTest, TexturesLoadAndUploadSafely) {
  Boarder figure;
  // Both load calls return true for a missing file too, so the result does not tell whether a
  // texture was found.
  EXPECT_TRUE(figure.loadTexture("no-such-texture.bmp"));
  EXPECT_TRUE(figure.loadTextureAt("no-such-texture.bmp", 0));
  EXPECT_TRUE(figure.loadTextureAt("no-such-texture.bmp", 5));
  // Uploading with nothing loaded, at a slot no load used, must leave no GL error; TearDown looks
  // for one.
  figure.uploadTextureAt(9);
  figure.uploadTexture();
  figure.rebuild();
  figure.draw();
}

}  // namespace
