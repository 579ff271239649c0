/*
 * Compares drawBitmapText with GLUT's own character drawing, pixel by pixel and in the raster
 * position left behind. Each text is drawn twice over a freshly cleared scene, once by each
 * method, and the two outcomes must agree exactly. The scene has light, fog and depth so that a
 * difference in any of them reaches the picture. The font has to be captured after the window is
 * open and before any text is drawn, which SetUp does for each test.
 */
#include "skicore/world/bitmaptext.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/world/gl_probe.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The state is kept beside the picture because text drawn later continues at the raster position,
// which no pixel shows.
struct Outcome {
  std::vector<uint8_t> picture;
  std::array<float, 4> rasterPosition;
  GLboolean isRasterValid;
};

// A lit, fogged scene with a slanted grey quad in depth, so that the texts'
// depth, colour and fog all show: a label behind the quad is partly hidden.
class BitmapTextGl : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::openGlWindow();
    // A failed assertion in SetUp makes gtest skip the test body, so no text is drawn without a
    // captured font.
    ASSERT_TRUE(captureBitmapFont());
    skicoretest::lookAt(Vector3(0, 0, 6), Vector3(0, 0, 0), 0.5, 50.0);
    const float position[] = {1.0f, 1.0f, 1.0f, 0.0f};
    // GL transforms a light's position by the modelview matrix current at this call, so it has to
    // follow lookAt.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // With the eye at z 6, text at z 0 is 6 away and keeps (12 - 6) / (12 - 2) = 0.6 of its
    // colour.
    glFogf(GL_FOG_START, 2.0f);
    glFogf(GL_FOG_END, 12.0f);
    glEnable(GL_FOG);
  }
  void TearDown() override {
    // GL state outlives the fixture, so whatever SetUp enabled is switched off for the tests that
    // follow.
    for (GLenum capability : {GL_LIGHT0, GL_LIGHTING, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_FOG}) glDisable(capability);
  }

  template <typename Draw>
  static Outcome drawn(Vector3 at, Draw draw) {
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.6f, 0.6f, 0.6f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(-3.0f, -2.0f, -1.0f);
    glVertex3f(3.0f, -2.0f, 1.0f);
    glVertex3f(3.0f, 0.1f, 1.0f);
    glVertex3f(-3.0f, 0.1f, -1.0f);
    glEnd();
    // Colour comes before glRasterPos, which fixes the lit colour, depth and fog distance for the
    // bitmaps that follow. A later glColor would not change them.
    glColor3f(0.0f, 0.0f, 1.0f);
    glRasterPos3f(at.x, at.y, at.z);
    draw();
    Outcome outcome{testsupport::readFramebuffer(), {}, GL_FALSE};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, outcome.rasterPosition.data());
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &outcome.isRasterValid);
    return outcome;
  }
};

TEST_F(BitmapTextGl, DrawsWhatGlutsCharactersDrawAndMovesOnAsTheyDo) {
  // In the second case the quad lies at z -2.41 / 3, about -0.8, just in front of the text's -0.9.
  // Its top edge at 0.1 cuts across the text, whose baseline is at 0.05, so only the lower part is
  // hidden.
  const struct {
    std::string text;
    Vector3 at;
  } cases[] = {
      {"Q: 17", {0.137f, -0.211f, 0.3f}},
      {"Q: 1234", {-2.41f, 0.05f, -0.9f}},  // behind the quad's near edge
      {"Fels", {1.003f, 1.7f, 2.0f}},
      {"FPS: 60 ~!@#$%^&*()_+{}|:<>?", {-2.9f, -1.2f, 0.0f}},
      {"  ", {0.5f, 0.5f, 0.5f}},
      {"gjpqy", {0.25f, -0.5f, -0.2f}},
      {"M\xc4ngel", {0.0f, 0.9f, 0.0f}},  // beyond ASCII: GLUT draws it
      {"nowhere", {0.0f, 0.0f, 60.0f}},  // behind the eye: no raster position
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome expected = drawn(c.at, [&] {
      // Without the cast, "\xc4" would arrive as a negative number wherever char is signed,
      // instead of as 196.
      for (char ch : c.text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(ch));
    });
    const Outcome actual = drawn(c.at, [&] { drawBitmapText(c.text); });
    EXPECT_TRUE(actual.picture == expected.picture);
    // Both ways have to advance equally: five characters of this 8-pixel-wide font move the
    // position by 40 pixels.
    EXPECT_EQ(actual.rasterPosition, expected.rasterPosition);
    EXPECT_EQ(actual.isRasterValid, expected.isRasterValid);
    // Both pictures are saved only on a mismatch, for comparison by eye.
    if (actual.picture != expected.picture) {
      testsupport::saveArtefactPng("bitmaptext_expected", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                                   expected.picture);
      testsupport::saveArtefactPng("bitmaptext_actual", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                                   actual.picture);
    }
  }
}

// The capture leaves the state as it found it.
TEST_F(BitmapTextGl, TheCaptureLeavesTheStateAsItWas) {
  GLint viewportBefore[4] = {};
  float colourBefore[4] = {};
  double projectionBefore[16] = {};
  glGetIntegerv(GL_VIEWPORT, viewportBefore);
  glGetFloatv(GL_CURRENT_COLOR, colourBefore);
  glGetDoublev(GL_PROJECTION_MATRIX, projectionBefore);
  // SetUp has captured the font already, so this also checks that a repeated capture succeeds.
  EXPECT_TRUE(captureBitmapFont());
  GLint viewport[4] = {};
  float colour[4] = {};
  double projection[16] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  EXPECT_TRUE(std::equal(viewport, viewport + 4, viewportBefore));
  EXPECT_TRUE(std::equal(colour, colour + 4, colourBefore));
  EXPECT_TRUE(std::equal(projection, projection + 16, projectionBefore));
  // These three were enabled in SetUp and must still be on, or the scene would lose depth, light
  // or fog.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
}

}  // namespace
