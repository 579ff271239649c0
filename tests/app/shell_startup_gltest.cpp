// The shell's start-up with the real game object: the texts of every step in
// order, then the main menu over the turning mountain, by day and by night.
#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/game/slopewarden.h"
#include "app/shell.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/support/temporary_home.h"
#include "tests/app/menu_background.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

constexpr int kNoon = 12;
constexpr int kNight = 22;

// Puts a test clock, a fixed local hour and the game's files in place before a test calls
// shell::init. The home and the folder are members, so they are destroyed only after TearDown has
// deleted the game object.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::useTestClock(0, 1000);
    platform::setTestLocalHour(kNoon);
    folder.writeGameFiles();
  }

  void TearDown() override {
    testsupport::CapturedStreams quiet;
    delete shell::gameInstance;
    // The pointer is global and outlives the test; cleared, it cannot lead the next test to the
    // deleted game.
    shell::gameInstance = nullptr;
    platform::setTestLocalHour(-1);
    platform::useRealClock();
  }

  // One frame of the menu as display draws it, before the shell's overlay.
  std::vector<uint8_t> menuFrame(int ms) {
    // The clock moves before the tick, so this frame already shows the state ms later. The test
    // clock makes the picture independent of how fast the machine draws.
    platform::advanceTestClock(ms);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    shell::gameInstance->tick();
    return testsupport::readFramebuffer();
  }

  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
};

TEST_F(StartUpTest, InitSaysEveryStepInOrderAndEndsInTheMainMenu) {
  testsupport::CapturedStreams streams;
  shell::init();
  EXPECT_EQ(streams.out(),
            "Lade...\n"
            "\tObjekte...\n"
            "\tSlopeWarden:\n"
            "\t\tlade Spieler...\n"
            "\tEinstellungen...\n"
            "\tKamera...\n"
            "\tLichter & Nebel...\n"
            "\t\tlade Matterhorn...\n"
            "\t\tlade Partikel Emitter...\n"
            "Spieler was restarted.\n"
            "Spieler has stopped.\n"
            "Fertig!\n\n");
  // The first start: there is no configuration file yet.
  EXPECT_EQ(streams.err(), "Fehler: kann die Datei \"" + home.path() + "/snowvale.cfg\" nicht laden!\n");
  ASSERT_NE(shell::gameInstance, nullptr);
  // Compares the whole word rather than testing one bit: no flag besides flagMenu may be set after
  // start-up.
  EXPECT_EQ(shell::gameInstance->flags, static_cast<uint32_t>(flagMenu));
  EXPECT_TRUE(shell::gameInstance->rootMenu.isActive());
  EXPECT_FALSE(shell::gameInstance->isPlaying());
  EXPECT_TRUE(shell::showFps);
}

TEST_F(StartUpTest, TheMenuPictureShowsTheMountainTurningUnderTheSkyOfTheDaytime) {
  {
    testsupport::CapturedStreams quiet;
    shell::init();
  }
  using menubackground::Sky;
  const std::vector<uint8_t> day = menuFrame(1000);
  testsupport::saveArtefactPng("menu_background_day", kGlWindowWidth, kGlWindowHeight, day);
  EXPECT_TRUE(testsupport::matchesReferencePicture("menu_background_day", kGlWindowWidth, kGlWindowHeight, day));
  EXPECT_TRUE(menubackground::showsMountainUnderSky(
      menubackground::countPixels(day, kGlWindowWidth, kGlWindowHeight, Sky::day)));

  // Eight seconds on, the mountain has turned by 120 degrees.
  const std::vector<uint8_t> later = menuFrame(8000);
  // The turn is 120 / 8 = 15 degrees a second. The two frames so far advanced the clock by 1 + 8 =
  // 9 seconds, and 9 * 15 = 135.
  EXPECT_FLOAT_EQ(shell::gameInstance->menuCameraAngles.y, 135.0f);
  // The angle alone would not show that it is used for drawing; the changed picture does.
  EXPECT_NE(later, day);
  EXPECT_TRUE(menubackground::showsMountainUnderSky(
      menubackground::countPixels(later, kGlWindowWidth, kGlWindowHeight, Sky::day)));

  platform::setTestLocalHour(kNight);
  // The hour was changed after start-up, so the game is told to read it again before the night
  // frame is drawn.
  shell::gameInstance->setDayNightFromClock();
  const std::vector<uint8_t> night = menuFrame(1000);
  testsupport::saveArtefactPng("menu_background_night", kGlWindowWidth, kGlWindowHeight, night);
  EXPECT_TRUE(menubackground::showsMountainUnderSky(
      menubackground::countPixels(night, kGlWindowWidth, kGlWindowHeight, Sky::night)));
}

}  // namespace
