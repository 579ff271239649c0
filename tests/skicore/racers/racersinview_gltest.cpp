/*
 * Draws four racers twice from one camera, first by calling draw on each and then through
 * drawRacersInView, and requires the same result from both. The drawn helper puts the buffers and
 * some GL state at fixed values, runs one pass and captures its pixels and the state it leaves.
 * The comparison therefore covers the picture and also what later drawing would inherit.
 */
#include "skicore/racers/racersinview.h"

#include "skicore/racers/bot.h"
#include "skicore/racers/localplayer.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Colour and normal are GL's current values. They outlast a draw call and apply to later vertices
// that set none of their own.
struct Outcome {
  std::vector<uint8_t> picture;
  std::array<float, 4> colour;
  std::array<float, 3> normal;
  bool isLit, isTextured;
};

template <typename Draw>
Outcome drawn(Draw draw) {
  glClearColor(0.85f, 0.9f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(0.3f, 0.3f, 0.3f);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  draw();
  Outcome outcome{testsupport::readFramebuffer(), {}, {}, glIsEnabled(GL_LIGHTING) == GL_TRUE,
                  glIsEnabled(GL_TEXTURE_2D) == GL_TRUE};
  glGetFloatv(GL_CURRENT_COLOR, outcome.colour.data());
  glGetFloatv(GL_CURRENT_NORMAL, outcome.normal.data());
  return outcome;
}

// Racers before a camera 12 m away: one in view, one whose figure stands
// beyond the left edge while its long name reaches in, one behind the eye,
// one far off to the side, last of all.
TEST(RacersInViewGl, DrawWhatDrawingEveryRacerDrawsAndLeaveItsState) {
  testsupport::openGlWindow();
  testsupport::CapturedStreams quiet;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);  // the figures are built under the game's lighting
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  std::vector<std::unique_ptr<Player>> racers;
  racers.push_back(std::make_unique<Bot>(std::string("Ida Bergwind")));
  racers.push_back(std::make_unique<Bot>(std::string("Tobias Firnschnee")));
  racers.push_back(std::make_unique<LocalPlayer>());
  racers.push_back(std::make_unique<Bot>(std::string("Lena Lawine")));
  // At 12 m the 45 degree view reaches about 5 m up and 6.6 m sideways, so x = -8.5 lies outside
  // it, and z = 30 is 18 m behind the eye.
  const Vector3 places[] = {{0, 0, 0}, {-8.5f, 0, 0}, {0, 0, 30}, {200, 0, 0}};
  for (size_t i = 0; i < racers.size(); ++i) {
    racers[i]->setPosition(places[i]);
    racers[i]->setViewAngles(Vector3(0.0f, 0.0f, 0.0f));
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 800.0 / 600.0, 0.5, 300.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 1.0, 12.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0);

  const Outcome all = drawn([&] {
    for (const auto& racer : racers) racer->draw();
  });
  const Outcome inView = drawn([&] { drawRacersInView(racers); });
  testsupport::saveArtefactPng("racers_in_view", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                               inView.picture);
  EXPECT_TRUE(inView.picture == all.picture);
  // The last racer is out of view, yet in the full pass it is the last to touch this state, so
  // leaving it out must not show here.
  EXPECT_EQ(inView.colour, all.colour);
  EXPECT_EQ(inView.normal, all.normal);
  EXPECT_EQ(inView.isLit, all.isLit);
  EXPECT_EQ(inView.isTextured, all.isTextured);
  for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_TEXTURE_2D})
    glDisable(capability);
}

}  // namespace
