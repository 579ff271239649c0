// Racers on the real mountain: the physics fed by the terrain's own queries,
// as the simulation step feeds them every frame.
#include "platform/random.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/localplayer.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/racers/racer_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using racertest::isFinite;

constexpr float kFrame = 1.0f / 60.0f;

class Mountain : public ::testing::Test {
 protected:
  // The suite runs in a game folder of its own, with the game's textures and
  // a name file.
  static void SetUpTestSuite() {
    folder = std::make_unique<testsupport::GameFolder>();
    for (const char* name : {"tree.bmp", "rock.bmp", "snow.bmp"})
      std::filesystem::copy_file(std::string(SNOWVALE_RUN_DIR) + "/textures/" + name, folder->texture(name));
    std::ofstream("namelist.txt") << "Lina Gletscher\nTobias Firn\nMara Lawine\nJonas Pulver\nGreta Kante\n";
    testsupport::CapturedStreams quiet;
    glEnable(GL_LIGHTING);  // the figures are built under the game's lighting
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    terrain = std::make_unique<Terrain>(visibleQuads, &visibleQuadCount);
  }
  static void TearDownTestSuite() {
    testsupport::CapturedStreams quiet;
    bots.clear();
    terrain.reset();
    folder.reset();
    glDisable(GL_LIGHTING);
  }

  // The ground under p.
  static Vector3 onGround(Vector3 p) { return Vector3(p.x, p.y - terrain->getHeightAboveGround(p), p.z); }

  // One simulation frame as the game runs it.
  static void step(Player& racer) {
    if (!racer.isStopped()) racer.update(kFrame, terrain->getGroundNormal(racer.getPosition()));
    racer.fall(kFrame, terrain->getHeightAboveGround(racer.getPosition()));
  }

  // Puts the bots on a circle around the summit, facing outward as a race
  // starts, and lets them race; returns the heights of the ground where they
  // started.
  static std::vector<float> raceBots(float seconds) {
    const float startAngles[] = {0.3f, 1.5f, 2.7f, 3.9f, 5.1f};
    testsupport::CapturedStreams quiet;
    bots.clear();
    platform::srand(2143);
    std::vector<float> startHeights;
    for (std::size_t i = 0; i < std::size(startAngles); ++i) {
      bots.push_back(std::make_unique<Bot>());
      Bot& bot = *bots.back();
      bot.setAvatarSegments(10.0f);
      bot.setMode(Bot::kDownhill);
      bot.setPosition(Vector3(40.0f * std::cos(startAngles[i]), 0.0f, 40.0f * std::sin(startAngles[i])));
      bot.turn(180.0f - startAngles[i] * 180.0f / 3.1415927f);
      startHeights.push_back(onGround(bot.getPosition()).y);
    }
    for (int frame = 0; frame < seconds * 60; ++frame)
      for (auto& bot : bots) {
        step(*bot);
        if (!isFinite(bot->getPosition())) ADD_FAILURE() << bot->getName() << " left the world";
      }
    return startHeights;
  }

  static std::unique_ptr<testsupport::GameFolder> folder;
  static int visibleQuads[kCellCount];
  static unsigned visibleQuadCount;
  static std::unique_ptr<Terrain> terrain;
  static std::vector<std::unique_ptr<Bot>> bots;
  testsupport::CapturedStreams streams;  // the racers' console lines
};

std::unique_ptr<testsupport::GameFolder> Mountain::folder;
int Mountain::visibleQuads[kCellCount];
unsigned Mountain::visibleQuadCount = 0;
std::unique_ptr<Terrain> Mountain::terrain;
std::vector<std::unique_ptr<Bot>> Mountain::bots;

TEST_F(Mountain, ARacerSlidesDownTheFallLine) {
  LocalPlayer racer;
  racer.setPosition(onGround(Vector3(-80.0f, 0.0f, 40.0f)));
  const Vector3 n = terrain->getGroundNormal(racer.getPosition());
  Vector3 downhill(n.x, 0.0f, n.z);
  downhill.normalize();
  racer.setHeading(downhill);
  racer.setAirHeading(downhill);
  const float startHeight = racer.getPosition().y;
  float lowestAboveGround = 0.0f;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    step(racer);
    ASSERT_TRUE(isFinite(racer.getPosition())) << frame;
    ASSERT_TRUE(isFinite(racer.getHeading())) << frame;
    lowestAboveGround = std::min(lowestAboveGround, terrain->getHeightAboveGround(racer.getPosition()));
  }
  // The slope pulls with -heading.y m/s per second, so a racer takes its time.
  EXPECT_LT(racer.getPosition().y, startHeight - 10.0f);
  EXPECT_GT(racer.getSpeed(), 3.0f);
  EXPECT_GT(lowestAboveGround, -0.5f);  // never sinks into the snow
}

TEST_F(Mountain, BotsRaceDownByThemselves) {
  const std::vector<float> startHeights = raceBots(30.0f);
  EXPECT_EQ(bots[0]->getName().find("Bot"), std::string::npos);  // named from the file
  for (std::size_t i = 0; i < bots.size(); ++i) {
    EXPECT_LT(bots[i]->getPosition().y, startHeights[i] - 30.0f) << bots[i]->getName();
    EXPECT_GT(terrain->getHeightAboveGround(bots[i]->getPosition()), -0.5f) << bots[i]->getName();
  }
}

TEST_F(Mountain, FreestyleBotsJump) {
  Bot jumper(std::string("Felix Schuss"));
  jumper.setMode(Bot::kFreestyle);
  jumper.setPosition(Vector3(-60.0f, 0.0f, -30.0f));
  StylePoints points;
  jumper.setStylePoints(&points);
  int jumps = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    step(jumper);
    if (jumper.takeJumped()) ++jumps;
    if (jumper.isFlying())
      points.fly(kFrame);
    else if (points.update(kFrame) == StylePoints::kAirborne)
      points.land(jumper.getSpeed() < 0.1f);
    ASSERT_TRUE(isFinite(jumper.getPosition()));
  }
  EXPECT_GT(jumps, 2);
}

TEST_F(Mountain, RacersOnTheMountainPicture) {
  raceBots(6.0f);
  Bot& leader = *bots[0];
  const Vector3 target = leader.getPosition();
  Vector3 ahead = leader.getAirHeading();
  ahead.y = 0.0f;
  ahead.normalize();
  glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 800.0 / 600.0, 0.5, 3000.0);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0.6f, 0.75f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  // From below on the slope, looking back up at the leader: the mountain
  // falls away under the eye.
  const Vector3 eye = target + ahead * 12.0f + Vector3(0.0f, 2.0f, 0.0f);
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y + 1.0f, target.z, 0.0, 1.0, 0.0);
  const float light[] = {0.3f, 1.0f, 0.4f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  terrain->draw();
  for (auto& bot : bots) bot->draw();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  testsupport::saveArtefactPng("racers_on_the_mountain", testsupport::kGlWindowWidth,
                               testsupport::kGlWindowHeight, testsupport::readFramebuffer());
  glDisable(GL_LIGHTING);
}

}  // namespace
