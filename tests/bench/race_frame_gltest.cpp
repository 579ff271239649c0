// The frame benchmark's race draws the pictures it drew before the frame was
// made faster: the start circle, the end of the countdown and the racer under
// way, each against its reference picture.
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/support/race_scenario.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RaceFramePictures, TheBenchmarkRaceLooksAsItsReferencePictures) {
  racebench::RaceScenario scenario(SNOWVALE_RUN_DIR);
  scenario.loadGame();
  scenario.drawFrame();
  scenario.swapBuffers();
  scenario.startDownhill();
  for (int frame = 1; frame <= racebench::kLastPictureFrame; ++frame) {
    scenario.drawRaceFrame();
    if (racebench::isPictureFrame(frame)) {
      const std::string name = "race_frame_" + std::to_string(frame);
      const std::vector<uint8_t> picture = testsupport::readFramebuffer();
      testsupport::saveArtefactPng(name, racebench::kWindowWidth, racebench::kWindowHeight, picture);
      EXPECT_TRUE(
          testsupport::matchesReferencePicture(name, racebench::kWindowWidth, racebench::kWindowHeight, picture));
    }
    scenario.swapBuffers();
  }
}

}  // namespace
