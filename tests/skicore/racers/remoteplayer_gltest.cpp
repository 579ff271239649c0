#include "skicore/racers/remoteplayer.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const Color kDarkBlue(0.0f, 0.0f, 0.4f);

bool isNear(uint8_t value, float wanted) { return std::abs(value - wanted * 255.0f) < 10.0f; }

// Pixels of one colour when the racer is drawn alone in front of the eye on
// white. The label is drawn unlit, so its pixels have exactly its colour.
int pixelsOf(RemotePlayer& racer, Color colour) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 800.0 / 600.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0.0, 2.0, 6.0, 0.0, 1.5, 0.0, 0.0, 1.0, 0.0);
  racer.draw();
  const std::vector<uint8_t> picture = testsupport::readFramebuffer();
  int count = 0;
  for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
    if (isNear(picture[i], colour.r) && isNear(picture[i + 1], colour.g) && isNear(picture[i + 2], colour.b)) ++count;
  return count;
}

TEST(RemotePlayerTest, IsTheRemoteKindOfRacer) {
  testsupport::CapturedStreams quiet;
  RemotePlayer racer;
  EXPECT_EQ(racer.getPlayerType(), PlayerType::Remote);
  EXPECT_EQ(static_cast<int>(racer.getPlayerType()), 2);
}

// Dark blue before a race start hands it the game's colour, then that colour;
// an empty name draws only the figure.
TEST(RemotePlayerTest, DrawsItsNameInTheLabelColourAboveTheFigure) {
  testsupport::CapturedStreams quiet;
  RemotePlayer racer;
  racer.setName("WWWWWW");
  EXPECT_GT(pixelsOf(racer, kDarkBlue), 100);

  const Color gameLabel(0.0f, 0.9f, 0.0f);
  racer.setLabelColor(&gameLabel);
  EXPECT_GT(pixelsOf(racer, gameLabel), 100);
  EXPECT_EQ(pixelsOf(racer, kDarkBlue), 0);

  racer.setLabelColor(nullptr);
  racer.setName("");
  EXPECT_EQ(pixelsOf(racer, kDarkBlue), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The figure's list restores the state it was built under, the game's: lit,
// and textured as the scene is. Whatever the state before the label, the
// racer leaves it so.
TEST(RemotePlayerTest, LeavesLightingOnTexturingAsItWasAndTheMatrixStackBalanced) {
  testsupport::CapturedStreams quiet;
  RemotePlayer racer;
  racer.setName("Ida");
  for (bool isTextured : {true, false}) {
    if (isTextured)
      glEnable(GL_TEXTURE_2D);
    else
      glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    racer.getAvatar().rebuild();
    for (bool isLit : {true, false}) {
      if (isLit)
        glEnable(GL_LIGHTING);
      else
        glDisable(GL_LIGHTING);
      GLint depthBefore = 0, depthAfter = 0;
      glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
      racer.draw();
      glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << isTextured << isLit;
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, isTextured) << isLit;
      EXPECT_EQ(depthAfter, depthBefore);
    }
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
