// The free debug camera turns and moves the view of the race's world, never
// the head-up display or the menus over it, and it does not outlive the race.
#include "skicore/game/slopewarden.h"
#include "app/debug_camera.h"
#include "app/shell.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/support/race_scenario.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRaceFrames = 10;
constexpr int kEscape = 27;

std::vector<float> modelView() {
  std::vector<float> m(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class DebugCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario.loadGame();
    scenario.drawFrame();
    scenario.startDownhill();
    for (int frame = 0; frame < kRaceFrames; ++frame) scenario.drawRaceFrame();
  }

  // The head-up display alone, over the frame's view as the shell starts it.
  std::vector<uint8_t> headUpDisplay(const std::string& name) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shell::loadFrameView(true);
    shell::gameInstance->drawOverlay();
    const std::vector<uint8_t> picture = testsupport::readFramebuffer();
    testsupport::saveArtefactPng(name, racebench::kWindowWidth, racebench::kWindowHeight, picture);
    return picture;
  }

  // F7 three times, F5 twice, then a right-button drag down and to the right.
  void moveCameraAway() {
    testsupport::CapturedStreams quiet;
    for (int step = 0; step < 3; ++step) shell::move(0, 0, -1);
    for (int step = 0; step < 2; ++step) shell::move(1, 0, 0);
    shell::rotateScene(40.0f, 60.0f, 0.0f);
  }

  racebench::RaceScenario scenario{SNOWVALE_RUN_DIR};
};

TEST_F(DebugCameraTest, TheHeadUpDisplayStaysWhereItIsWhileTheCameraMoves) {
  const std::vector<uint8_t> atRest = headUpDisplay("debug_camera_hud_at_rest");
  const uint8_t sky = atRest[0];
  ASSERT_TRUE(std::any_of(atRest.begin(), atRest.end(), [sky](uint8_t value) { return value != sky; }))
      << "the head-up display drew nothing";
  moveCameraAway();
  EXPECT_TRUE(headUpDisplay("debug_camera_hud_moved") == atRest) << "the head-up display moved with the camera";
  // The world is drawn under the moved camera.
  shell::loadFrameView(true);
  EXPECT_NE(modelView(), kIdentity);
}

TEST_F(DebugCameraTest, LeavingTheRacePutsTheCameraBack) {
  moveCameraAway();
  scenario.drawRaceFrame();
  EXPECT_NE(shell::freeCamera.eye, Vector3());
  {
    testsupport::CapturedStreams quiet;
    shell::gameInstance->handleKey(kEscape, 0, false);
  }
  ASSERT_FALSE(shell::gameInstance->isPlaying());
  scenario.drawFrame();
  EXPECT_EQ(shell::freeCamera.eye, Vector3());
  EXPECT_EQ(shell::freeCamera.direction, Vector3(0, 0, -1));
  EXPECT_EQ(modelView(), kIdentity);

  // In the menu the camera stays at rest: the menus never move.
  moveCameraAway();
  scenario.drawFrame();
  EXPECT_EQ(shell::freeCamera.eye, Vector3());
  EXPECT_EQ(modelView(), kIdentity);
}

}  // namespace
