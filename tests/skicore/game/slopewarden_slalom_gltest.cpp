#include "platform/clock.h"
#include "platform/random.h"
#include "skicore/world/rock.h"
#include "skicore/world/terrain.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/player.h"
#include "skicore/game/chasecamera.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/game/game_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kFirstGateDistance = 15.0f;
constexpr float kJitter = 5.0f;
constexpr int kGateCount = 5;

// A slalom race past its countdown on an obstacle-free course, the local
// racer on its way from the summit.
class SlalomTest : public skicoretest::GameTest {
 protected:
  void startSlalom(uint32_t seed) {
    startGame();
    testsupport::CapturedStreams quiet;
    game->flags = flagSlalom;
    platform::srand(seed);
    game->buildSlalomCourse();
    raceRunFor(0);
    game->results[0] = 0.0;
    racer().restart(0.0f);
  }

  Player& racer() { return *game->players[0]; }
  Gate& gate(int i) { return *game->gates[i]; }

  // The racer stands in the gate; the next update passes it.
  void putRacerInto(int i) { racer().setPosition(gate(i).getPosition()); }

  std::string update() {
    testsupport::CapturedStreams streams;
    game->updateGates();
    return streams.out();
  }
};

// Seed 42 draws 175, 400 for the course direction, then one pair per gate:
// (17869, 30056), (16083, 12879), (8016, 7644), (15809, 1769), (32409, 29950).
// Each pair (r1, r2) is the horizontal direction (r2 - 16383, r1 - 16383).
TEST_F(SlalomTest, ASeededCourseRunsDownTheDrawnDirectionOnTheGround) {
  startSlalom(42);
  const struct {
    float x, z, yaw;
  } expected[kGateCount] = {
      {-5.5615f, -10.1403f, -151.2572f}, {-26.0462f, -21.7875f, -119.6217f}, {-45.7404f, -46.1797f, -141.0827f},
      {-89.2538f, -85.6400f, -132.2034f}, {-165.2847f, -167.0715f, -136.9643f},
  };
  ASSERT_EQ(game->gates.size(), static_cast<size_t>(kGateCount));
  for (int i = 0; i < kGateCount; ++i) {
    SCOPED_TRACE(i);
    const Vector3 p = gate(i).getPosition();
    EXPECT_NEAR(p.x, expected[i].x, 2e-3f);
    EXPECT_NEAR(p.z, expected[i].z, 2e-3f);
    EXPECT_LT(p.y, 0.0f);
    EXPECT_NEAR(game->terrain->getHeightAboveGround(p), 0.0f, 1e-2f);
    EXPECT_NEAR(gate(i).getRotation().y, expected[i].yaw, 1e-2f);
    EXPECT_EQ(gate(i).getRotation().x, 0.0f);
    EXPECT_EQ(gate(i).getStatus(), i == 0 ? 0 : Gate::kStatusInactive);
    EXPECT_EQ(gate(i).getTimer(), Gate::kSecondsToPass);
  }
  EXPECT_EQ(game->currentGate, 0);
  // Twelve draws and no more: the next one is the thirteenth of the sequence.
  EXPECT_EQ(platform::rand(), 13471);

  ASSERT_NE(game->gateListBase, 0u);
  EXPECT_TRUE(glIsList(game->gateListBase));
  EXPECT_TRUE(glIsList(game->gateListBase + 1));
}

TEST_F(SlalomTest, EveryGateStandsAtItsDoublingDistanceWithinTheJitter) {
  for (uint32_t seed : {1u, 7u, 1234567u, 4000000000u}) {
    SCOPED_TRACE(seed);
    startSlalom(seed);
    float distance = kFirstGateDistance;
    for (int i = 0; i < kGateCount; ++i, distance *= 2.0f) {
      const Vector3 p = gate(i).getPosition();
      const float horizontal = std::hypot(p.x, p.z);
      EXPECT_GE(horizontal, distance - kJitter - 1e-3f) << i;
      EXPECT_LE(horizontal, distance + kJitter + 1e-3f) << i;
      EXPECT_LT(p.y, 0.0f) << i;
      EXPECT_NEAR(game->terrain->getHeightAboveGround(p), 0.0f, 1e-2f) << i;
    }
  }
}

// The racer goes through the gates one second apart except those that time out.
TEST_F(SlalomTest, TheFinishAddsTenSecondsForEveryGateThatTimedOut) {
  const struct {
    const char* name;
    std::set<int> timedOut;
    HighscoreEntry recordBefore;
    double expectedResult;
    bool isWon;
    bool isNewRecord;
  } runs[] = {
      {"clean run", {}, {180.0, "Niemand"}, 5.0, true, true},
      {"gates 2 and 4 time out", {1, 3}, {25.0, "Anna"}, 25.0, true, true},  // equal to the record
      {"the last gate times out", {4}, {14.5, "Anna"}, 15.0, false, false},
  };
  const std::string configFile = home.path() + "/snowvale.cfg";
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    std::filesystem::remove(configFile);
    startSlalom(42);
    game->slalomRecord = run.recordBefore;
    game->configDirty = false;
    std::string said;
    for (int i = 0; i < kGateCount; ++i) {
      SCOPED_TRACE(i);
      platform::advanceTestClock(1000);
      EXPECT_EQ(game->currentGate, i);
      if (run.timedOut.count(i)) {
        gate(i).tick(Gate::kSecondsToPass);
      } else {
        putRacerInto(i);
      }
      said += update();
      EXPECT_EQ(gate(i).getStatus() & Gate::kStatusInactive, Gate::kStatusInactive);
      if (i + 1 < kGateCount) {
        EXPECT_EQ(gate(i + 1).getStatus(), 0);
        EXPECT_EQ(gate(i + 1).getTimer(), Gate::kSecondsToPass);
        EXPECT_FALSE(game->flags & flagFinished);
        // The gate left behind is stepped over in the next frame.
        said += update();
      }
    }
    EXPECT_TRUE(game->flags & flagFinished);
    EXPECT_DOUBLE_EQ(game->results[0], run.expectedResult);
    // The racer runs on for two more seconds.
    const std::string stopping = racer().getName() + ": Stop in 2 seconds...\n";
    EXPECT_EQ(said, run.isWon ? "Gewonnen, alle Tore durchlaufen!\n" + stopping : stopping);
    EXPECT_FALSE(racer().isStopped());
    {
      testsupport::CapturedStreams quiet;
      racer().update(1.9f, Vector3(0, 1, 0));
      EXPECT_FALSE(racer().isStopped());
      racer().update(0.2f, Vector3(0, 1, 0));
    }
    EXPECT_TRUE(racer().isStopped());

    // A new record is saved as its frame ends.
    {
      testsupport::CapturedStreams quiet;
      game->settleRecords();
    }
    EXPECT_EQ(std::filesystem::exists(configFile), run.isNewRecord);
    EXPECT_FALSE(game->configDirty);
    const HighscoreEntry expectedRecord =
        run.isNewRecord ? HighscoreEntry{run.expectedResult, racer().getName()} : run.recordBefore;
    EXPECT_EQ(game->slalomRecord.value, expectedRecord.value);
    EXPECT_EQ(game->slalomRecord.holder, expectedRecord.holder);

    // Finished: later frames change nothing.
    platform::advanceTestClock(1000);
    EXPECT_EQ(update(), "");
    EXPECT_DOUBLE_EQ(game->results[0], run.expectedResult);
  }
}

// The file reads the holder back as one word: like every other record, the
// slalom's is held printable and never empty.
TEST_F(SlalomTest, TheRecordHolderIsStoredPrintableAndNeverEmpty) {
  const std::pair<std::string, std::string> names[] = {{"Zo\xe9\tB", "Zo??B"}, {"", "?"}};
  for (const auto& [name, holder] : names) {
    startSlalom(42);
    racer().setName(name);
    for (int i = 0; i < kGateCount; ++i) {
      platform::advanceTestClock(1000);
      putRacerInto(i);
      update();
      update();
    }
    ASSERT_TRUE(game->flags & flagFinished);
    EXPECT_EQ(game->slalomRecord.holder, holder);
  }
}

// Through the game's own frames: the first gate's 25 seconds run out while the
// racer stands at the summit.
TEST_F(SlalomTest, AGateWhoseTimeRunsOutHandsOnToTheNextAndCountsAsMissed) {
  startSlalom(42);
  {
    testsupport::CapturedStreams quiet;
    racer().stop(0.0f);
  }
  racer().setPosition(Vector3());
  for (int second = 1; second < 25; ++second) frame(1000);
  EXPECT_EQ(game->currentGate, 0);
  EXPECT_FLOAT_EQ(gate(0).getTimer(), 1.0f);
  EXPECT_EQ(gate(1).getStatus(), Gate::kStatusInactive);

  frame(1000);
  EXPECT_EQ(gate(0).getStatus(), Gate::kStatusInactive | Gate::kStatusTimedOut);
  EXPECT_EQ(gate(1).getStatus(), 0);
  frame(1000);
  EXPECT_EQ(game->currentGate, 1);
  EXPECT_EQ(gate(1).getTimer(), Gate::kSecondsToPass);  // its time starts with the next frame
  frame(1000);
  EXPECT_FLOAT_EQ(gate(1).getTimer(), 24.0f);

  for (int i = 1; i < kGateCount; ++i) {
    putRacerInto(i);
    update();
    update();
  }
  EXPECT_TRUE(game->flags & flagFinished);
  EXPECT_DOUBLE_EQ(game->results[0], 27.0 + 10.0);
}

TEST_F(SlalomTest, WithNoGateLeftTheUpdateSaysSoAndDoesNothingElse) {
  startSlalom(42);
  game->currentGate = kGateCount;
  EXPECT_EQ(update(), "keine aktiven Gates.\n");
  EXPECT_FALSE(game->flags & flagFinished);
  {
    testsupport::CapturedStreams quiet;
    game->buildSlalomCourse(0);
  }
  EXPECT_TRUE(game->gates.empty());
  EXPECT_EQ(update(), "keine aktiven Gates.\n");
}

// The course's list names go back to OpenGL with the return to the menu; a
// later race's rock may get them, and the next course must leave it alone.
TEST_F(SlalomTest, ASecondCourseGetsWorkingListsAndLeavesTheRockListAlone) {
  startSlalom(42);
  const unsigned firstBase = game->gateListBase;
  {
    testsupport::CapturedStreams quiet;
    game->buildSlalomCourse();  // a rebuild without a return keeps its pair
  }
  EXPECT_EQ(game->gateListBase, firstBase);
  EXPECT_TRUE(glIsList(firstBase + 1));

  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
    game->obstacles.push_back(std::make_unique<Rock>());
    game->flags = flagSlalom;
    game->buildSlalomCourse();
  }
  const unsigned rockList = Rock::getDisplayList();
  EXPECT_TRUE(glIsList(rockList));
  ASSERT_NE(game->gateListBase, 0u);
  EXPECT_NE(game->gateListBase, rockList);
  EXPECT_NE(game->gateListBase + 1, rockList);
  EXPECT_TRUE(glIsList(game->gateListBase));
  EXPECT_TRUE(glIsList(game->gateListBase + 1));
}

bool isNear(const uint8_t* v, Color c) {
  auto near = [](uint8_t value, float wanted) { return std::abs(value - wanted * 255.0f) <= 3.0f; };
  return near(v[0], c.r) && near(v[1], c.g) && near(v[2], c.b);
}

int countPixels(const std::vector<uint8_t>& rgb, Color c) {
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) n += isNear(&rgb[i], c) ? 1 : 0;
  return n;
}

// The countdown of a slalom start from the racer's chase camera: the course
// runs away down the slope, the active gate under its marker, and the arrow
// over the racer points at it. Unlit and without fog, so colours show exactly.
TEST_F(SlalomTest, ASlalomStartPictureShowsTheGatesAndTheArrow) {
  startSlalom(42);
  game->flags = flagSlalom | flagCountdown;
  game->countdown = 5.0f;
  racer().setPosition(Vector3());
  game->setCameraMode(chasecamera::kHeliCam);
  game->rotateCamera(25.0f, -45.0f, 0.0f);  // look down the steep course
  for (int i = 0; i < 20; ++i) frame(100);   // the camera eases round

  glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(testsupport::kGlWindowWidth) / testsupport::kGlWindowHeight, 0.5,
                 3000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.6f, 0.75f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  frame(100);
  const std::vector<uint8_t> rgb = testsupport::readFramebuffer();
  testsupport::saveArtefactPng("slalom_start", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight, rgb);
  EXPECT_TRUE(
      testsupport::matchesReferencePicture("slalom_start", testsupport::kGlWindowWidth, testsupport::kGlWindowHeight, rgb));
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);

  EXPECT_TRUE(game->flags & flagCountdown);
  EXPECT_GT(countPixels(rgb, Color(0.8f, 0.8f, 1.0f)), 100) << "the arrow";
  EXPECT_GT(countPixels(rgb, Color(0.9f, 0.1f, 0.0f)), 10) << "the marker";
  EXPECT_GT(countPixels(rgb, Color(0.6f, 0.3f, 0.0f)), 50) << "the poles";
}

}  // namespace
