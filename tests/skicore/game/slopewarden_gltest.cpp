/*
 * Runs the whole game object frame by frame on a test clock and checks its state, its output and
 * what it leaves in OpenGL. A test starts the game, sets flags, players, gates or obstacles
 * directly, and then calls frame() with the milliseconds that should pass. The flags decide
 * whether a frame shows the menu, counts down or runs a race. Start clocks, results and style
 * points run parallel to the player list, so adding or removing a player has to keep them in step.
 * Matrices, lights and display lists belong to the OpenGL context rather than the game, so tests
 * that compare matrices set a known one first.
 */
#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/world/lighting.h"
#include "skicore/world/rock.h"
#include "skicore/world/terraincells.h"
#include "skicore/world/tree.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/slopewarden.h"
#include "skicore/game/windowsize.h"
#include "tests/support/captured_streams.h"
#include "tests/support/temporary_home.h"
#include "tests/skicore/game/game_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using skicoretest::kStartClock;
using skicoretest::kStartSeconds;

// OpenGL writes as many floats as the queried name has, whatever the caller wants, so the buffer
// has room for a whole matrix and is cut to count afterwards. Count should not exceed 16.
std::vector<float> getFloats(GLenum name, int count) {
  std::vector<float> v(16);
  glGetFloatv(name, v.data());
  v.resize(count);
  return v;
}

// The size check keeps the loop within both vectors. A failed ASSERT leaves this helper only; the
// calling test goes on.
void expectFloatsNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " " << i;
}

// An obstacle that notes when it goes and the model-view matrix it is drawn under.
class ProbeObstacle : public WorldObject {
 public:
  // The counter is not owned and must outlive the probe. Tests pass the fixture's member, since a
  // probe may last until the game is destroyed in TearDown.
  explicit ProbeObstacle(int* deletions) : deletions(deletions) {}
  ~ProbeObstacle() override { ++*deletions; }
  ObjectKind getKind() const override { return ObjectKind::Obstacle; }
  void draw() override {
    drawnUnder.resize(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, drawnUnder.data());
  }
  // Stays empty until the first draw, so a probe that was never drawn fails the size check in
  // expectFloatsNear().
  std::vector<float> drawnUnder;

 private:
  int* deletions;
};

// A menu that notes the model-view matrix it is drawn under.
class ProbeMenu : public Menu {
 public:
  using Menu::Menu;
  // Replaces the menu's own drawing, so the matrix is read just as the game hands it over.
  void draw() override {
    drawnUnder.resize(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, drawnUnder.data());
  }
  std::vector<float> drawnUnder;
};

class SlopeWardenTest : public skicoretest::GameTest {
 protected:
  // Probe obstacles count their deletions here, also those in TearDown.
  int deletions = 0;
};

TEST_F(SlopeWardenTest, StartUpSaysWhatItLoadsAndEndsInTheMainMenu) {
  // Differs from the 800 x 600 expected below, so that size must come from the start-up itself.
  windowsize::setWindowSize(1024, 768);
  testsupport::CapturedStreams streams;
  // Start-up has two stages: the constructor announces the players, and load() then creates the
  // entries that run parallel to them. Code that indexes those lists has to wait for load().
  game = std::make_unique<SlopeWarden>();
  EXPECT_EQ(streams.out(), "\tSlopeWarden:\n\t\tlade Spieler...\n");
  // The constructor builds no per-player entries yet.
  EXPECT_TRUE(game->startClocks.empty());
  EXPECT_TRUE(game->stylePoints.empty());
  streams.clear();
  game->load();
  EXPECT_EQ(streams.out(),
            "\t\tlade Matterhorn...\n\t\tlade Partikel Emitter...\nSpieler was restarted.\nSpieler has stopped.\n");
  EXPECT_EQ(streams.err(), "");

  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
  EXPECT_TRUE(game->rootMenu.isActive());
  ASSERT_EQ(game->players.size(), 1u);
  EXPECT_EQ(game->players[0]->getPlayerType(), PlayerType::Local);
  // The home holds no configuration file yet: the first start's name.
  EXPECT_EQ(game->players[0]->getName(), "Spieler");
  EXPECT_FALSE(game->players[0]->isReady());
  EXPECT_TRUE(game->players[0]->isStopped());
  EXPECT_EQ(game->players[0]->getHeading(), Vector3(-1, 0, 0));
  EXPECT_EQ(game->players[0]->getAirHeading(), Vector3(-1, 0, 0));
  EXPECT_EQ(game->startClocks, std::vector<int32_t>{0});
  EXPECT_EQ(game->results, std::vector<double>{0.0});
  EXPECT_EQ(game->stylePoints.size(), 1u);

  // Choosing HeadCam changed the offset, yet nothing is left to save.
  EXPECT_FALSE(game->configDirty);
  EXPECT_EQ(game->cameraOffset, Vector3(0, 3, 10));
  EXPECT_EQ(game->serverAddress, "127.0.0.1");
  EXPECT_EQ(game->freestyleRecord.value, 0.0);
  EXPECT_EQ(game->downhillRecord.value, 180.0);
  EXPECT_EQ(game->slalomRecord.value, 180.0);
  for (const HighscoreEntry* record : {&game->freestyleRecord, &game->downhillRecord, &game->slalomRecord})
    EXPECT_EQ(record->holder, "Niemand");
  int width = 0;
  int height = 0;
  windowsize::getWindowSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  // Seed and last tick are both taken from the clock at start-up, and the test clock makes them
  // exact.
  EXPECT_EQ(game->obstacleSeed, kStartSeconds);
  EXPECT_EQ(game->lastTick, kStartClock);
  EXPECT_EQ(game->visibleQuads.size(), static_cast<size_t>(kCellCount));
  EXPECT_EQ(game->menuCameraPosition, Vector3(0, -30, 140));
  EXPECT_EQ(game->emitHeight, Vector3(0, 20, 0));
  EXPECT_EQ(game->fallVelocity, Vector3(0, -0.7f, 0));
  EXPECT_EQ(game->snowDensity, 0.1f);
  EXPECT_TRUE(game->labelColor == Color(0, 0, 0.4f));
  EXPECT_EQ(game->viewedPlayer, 0);
  EXPECT_EQ(game->gateListBase, 0u);
}

TEST_F(SlopeWardenTest, TheLocalHourChoosesTheLightsButLeavesNoNightFlagAfterStartUp) {
  struct Case {
    int hour;
    bool isNight;
  };
  // These are the hours on either side of both changes: night runs from 20 through 5, day from 6
  // through 19.
  const Case cases[] = {{5, true}, {6, false}, {19, false}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":00");
    // Has to come before startGame(), because start-up reads the hour to choose the lights.
    platform::setTestLocalHour(c.hour);
    startGame();
    // Even after a start at night the flags hold the menu alone; the lights and the label colour
    // carry the night until the clock is asked again.
    EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
    EXPECT_EQ(glIsEnabled(GL_LIGHT1) == GL_TRUE, !c.isNight);
    EXPECT_EQ(glIsEnabled(GL_LIGHT2) == GL_TRUE, c.isNight);
    EXPECT_TRUE(game->labelColor == (c.isNight ? Color(0, 0.5f, 1) : Color(0, 0, 0.4f)));

    // Asked again, the clock also sets the flag.
    game->setDayNightFromClock();
    EXPECT_EQ((game->flags & flagNight) != 0, c.isNight);
    testsupport::CapturedStreams quiet;
    game.reset();
  }
}

TEST_F(SlopeWardenTest, DayAndNightSwitchLightsFogAndSky) {
  startGame();
  struct Case {
    bool isNight;
    const float* fog;
    std::vector<float> sky;
  };
  // Night comes twice, so the switch is tested in both directions and the last case shows that day
  // leaves none of its settings behind.
  const Case cases[] = {
      {true, lighting::nightFogColor, {0.05f, 0.0f, 0.2f, 0.0f}},
      {false, lighting::dayFogColor, {0.9f, 0.9f, 0.9f, 0.0f}},
      {true, lighting::nightFogColor, {0.05f, 0.0f, 0.2f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isNight ? "night" : "day");
    // The flag alone decides here: applyDayNight() follows flagNight and not the local hour.
    game->flags = c.isNight ? (flagMenu | flagNight) : flagMenu;
    game->applyDayNight();
    EXPECT_EQ(glIsEnabled(GL_LIGHT1) == GL_TRUE, !c.isNight);
    EXPECT_EQ(glIsEnabled(GL_LIGHT2) == GL_TRUE, c.isNight);
    expectFloatsNear(getFloats(GL_FOG_COLOR, 4), std::vector<float>(c.fog, c.fog + 4), "fog colour");
    expectFloatsNear(getFloats(GL_COLOR_CLEAR_VALUE, 4), c.sky, "clear colour");
    EXPECT_TRUE(game->labelColor == (c.isNight ? Color(0, 0.5f, 1) : Color(0, 0, 0.4f)));
  }
}

TEST_F(SlopeWardenTest, ACameraModeChangeMarksTheSettingsOnlyWhenTheOffsetChanges) {
  startGame();
  struct Step {
    int mode;
    Vector3 offset;
    bool isDirty;
    const char* error;
  };
  // The game starts at (0, 3, 10). Mode 2 and the fallback from 3 select that same offset and
  // leave the settings clean. The last step falls back from (0, 6, 20), so the same unknown mode
  // now does change the offset and marks them.
  const Step steps[] = {
      {2, {0, 3, 10}, false, ""},
      {3, {0, 3, 10}, false, "Falscher Kamera-Winkel! Verwende Head-Cam!\n"},
      {1, {0, 1.5f, 5}, true, ""},
      {4, {0, 6, 20}, true, ""},
      {3, {0, 3, 10}, true, "Falscher Kamera-Winkel! Verwende Head-Cam!\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("mode " + std::to_string(step.mode));
    // Cleared before each step, or a mark from an earlier step would hide that this one set none.
    game->configDirty = false;
    testsupport::CapturedStreams streams;
    game->setCameraMode(step.mode);
    EXPECT_EQ(game->cameraOffset, step.offset);
    EXPECT_EQ(game->configDirty, step.isDirty);
    EXPECT_EQ(streams.err(), step.error);
  }
}

TEST_F(SlopeWardenTest, TheMenuBackgroundTurnsFifteenDegreesASecondAndWrapsAt180) {
  startGame();
  frame(1000);
  EXPECT_EQ(game->frameTime, 1.0f);
  EXPECT_EQ(game->menuCameraAngles.y, 15.0f);
  // Twelve seconds at 15 degrees give exactly 180. The thirteenth gives 195, which wraps to 195 -
  // 360 = -165. Eleven more add 165 and end at 0. Whole multiples of 15 are exact in a float, so
  // these checks need no tolerance.
  for (int second = 2; second <= 12; ++second) frame(1000);
  EXPECT_EQ(game->menuCameraAngles.y, 180.0f);  // not above 180: no wrap yet
  frame(1000);
  EXPECT_EQ(game->menuCameraAngles.y, -165.0f);
  for (int second = 14; second <= 24; ++second) frame(1000);
  EXPECT_EQ(game->menuCameraAngles.y, 0.0f);
  frame(16);
  EXPECT_FLOAT_EQ(game->frameTime, 0.016f);
  EXPECT_FLOAT_EQ(game->menuCameraAngles.y, 0.24f);
  EXPECT_EQ(game->menuCameraAngles.x, 0.0f);
  EXPECT_EQ(game->menuCameraAngles.z, 0.0f);
  // The menu spin feeds nothing into the chase camera.
  EXPECT_EQ(game->pendingRotation, Vector3());
  EXPECT_EQ(game->cameraAngles, Vector3());
}

// The credits board and the lobby's figures multiply this turn in.
TEST_F(SlopeWardenTest, TheMenuIsDrawnUnderTheBackgroundsTurnAboutTheVertical) {
  startGame();
  auto* probe = new ProbeMenu(&game->rootMenu);
  game->rootMenu.addSubmenu("Probe", probe);
  // Opens the probe so that the next frame draws it in place of the root menu.
  probe->open();
  // Starts from the identity, so the probe sees the background's turn and nothing else.
  glLoadIdentity();
  frame(2000);
  const float c = std::cos(30.0f * 3.14159265f / 180.0f);
  const float s = std::sin(30.0f * 3.14159265f / 180.0f);
  // Two seconds at 15 degrees make 30. The matrix is listed column by column, so the first four
  // numbers are the first column of a turn about y.
  const std::vector<float> turn = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  expectFloatsNear(probe->drawnUnder, turn, "model-view at the menu");
}

TEST_F(SlopeWardenTest, AFrameLeavesTheMatricesAsItFoundThem) {
  startGame();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A translation rather than the identity, so that a frame which resets the matrix instead of
  // restoring it is noticed.
  glTranslatef(1.0f, 2.0f, 3.0f);
  const std::vector<float> before = getFloats(GL_MODELVIEW_MATRIX, 16);
  // The two frames take different drawing paths, the menu with the figure preview and then a race
  // in its countdown.
  game->flags |= flagPreview;
  frame(20);
  game->flags = flagCountdown;
  game->countdown = 5.0f;
  frame(20);
  expectFloatsNear(getFloats(GL_MODELVIEW_MATRIX, 16), before, "model-view");
  // A depth of 1 shows that each push was popped. Comparing the top matrix alone would miss a
  // leftover copy of it beneath.
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  glLoadIdentity();
}

TEST_F(SlopeWardenTest, TheCountdownEndsInTheFrameThatReachesZeroAndStartsEveryRacer) {
  startGame();
  // Apart, so that no two of them crash when they set off.
  placeOnGround(addBot("Anna"), 0.0f, 5.0f);
  placeOnGround(addBot("Bert"), 0.0f, -5.0f);
  game->flags = flagDownhill | flagCountdown;
  game->countdown = 5.0f;
  // Nineteen frames of 0.25 s take 4.75 from 5 and leave 0.25, so the racers must still stand. The
  // twentieth reaches 0.
  for (int i = 1; i < 20; ++i) frame(250);
  EXPECT_TRUE(game->flags & flagCountdown);
  EXPECT_FLOAT_EQ(game->countdown, 0.25f);
  for (const auto& player : game->players) EXPECT_TRUE(player->isStopped()) << player->getName();

  EXPECT_EQ(game->raceSeconds(), 0.0) << "no race clock before the countdown ends";
  frame(250);
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagDownhill));
  EXPECT_EQ(game->countdown, 0.0f);
  // The race clock and the start clock of each racer take the time of that twentieth frame, 5000
  // ms after the start, so all are measured from the same moment.
  EXPECT_EQ(game->raceStartMs, kStartClock + 20 * 250);
  for (size_t i = 0; i < game->players.size(); ++i) {
    SCOPED_TRACE(game->players[i]->getName());
    EXPECT_FALSE(game->players[i]->isStopped());
    // Set off at 1.4 m/s, then this frame's step already moved them.
    EXPECT_GT(game->players[i]->getSpeed(), 0.0f);
    EXPECT_EQ(game->startClocks[i], kStartClock + 20 * 250);
    EXPECT_EQ(game->results[i], 0.0);
  }
}

TEST_F(SlopeWardenTest, AcceleratingAPlayerPastTheListDoesNothing) {
  startGame();
  addBot("Anna");
  {
    testsupport::CapturedStreams quiet;
    // Sets both racers off at speed 0, so that a later speed can come only from
    // acceleratePlayer().
    for (auto& player : game->players) player->restart(0.0f);
  }
  // With two players the valid indices are 0 and 1. Index 9 lies far outside, and 2 is the first
  // one past the end.
  game->acceleratePlayer(2.0f, 9);
  game->acceleratePlayer(2.0f, 2);
  EXPECT_EQ(game->players[0]->getSpeed(), 0.0f);
  EXPECT_EQ(game->players[1]->getSpeed(), 0.0f);
  game->acceleratePlayer(2.0f, 1);
  EXPECT_FLOAT_EQ(game->players[1]->getSpeed(), 2.0f);
  EXPECT_EQ(game->players[0]->getSpeed(), 0.0f);
}

// With HeadCam near the summit the camera stands above the ground (which lies
// below y = 0 everywhere), and the natural pitch of about 16.7 degrees is raised to 40.
TEST_F(SlopeWardenTest, TheChaseCameraLooksDownOnTheViewedRacerFromBehind) {
  startGame();
  game->obstacles.push_back(std::make_unique<ProbeObstacle>(&deletions));
  // The cast is sound because the probe was pushed just above. The list owns it, so the reference
  // holds until the obstacles are cleared.
  auto& probe = static_cast<ProbeObstacle&>(*game->obstacles.back());
  Bot& viewed = addBot("Anna");
  placeOnGround(viewed, 10.0f, 30.0f);
  // Taken before the frame, yet still right when the obstacle is drawn: the bot has not been set
  // off, so it does not move.
  const Vector3 p = viewed.getPosition();
  game->viewedPlayer = 1;
  game->flags = flagDownhill;
  glLoadIdentity();
  frame(20);

  // Column-major T(0, -3, -10) Rx(40) T(-p).
  const float c = std::cos(40.0f * 3.14159265f / 180.0f);
  const float s = std::sin(40.0f * 3.14159265f / 180.0f);
  // The offset (0, 3, 10) and the racer's position enter with their signs reversed, since the view
  // moves the world and not the camera. In the last column the turn is applied to -p first, giving
  // -c * p.y + s * p.z for y and -s * p.y - c * p.z for z; then 3 and 10 are subtracted.
  const std::vector<float> expected = {
      1, 0, 0, 0,  //
      0, c, s, 0,  //
      0, -s, c, 0,  //
      -p.x, -c * p.y + s * p.z - 3.0f, -s * p.y - c * p.z - 10.0f, 1,
  };
  expectFloatsNear(probe.drawnUnder, expected, "model-view at the obstacle");
}

TEST_F(SlopeWardenTest, ReturningToTheMenuDeletesTheCourseAndTheObstacles) {
  startGame();
  addBot("Anna");
  addBot("Bert");
  // gateListBase names the first of a pair of display lists, so the return to the menu has to free
  // base and base + 1.
  const unsigned base = glGenLists(2);
  ASSERT_NE(base, 0u);
  glNewList(base, GL_COMPILE);
  glEndList();
  glNewList(base + 1, GL_COMPILE);
  glEndList();
  game->gateListBase = base;
  for (int i = 0; i < 3; ++i) game->gates.push_back(std::make_unique<Gate>(i == 0));
  // Four probes, so the counter must read exactly 4 afterwards: 3 would mean a leak.
  for (int i = 0; i < 4; ++i) game->obstacles.push_back(std::make_unique<ProbeObstacle>(&deletions));
  {
    testsupport::CapturedStreams quiet;
    game->obstacles.push_back(std::make_unique<Rock>());
    game->obstacles.push_back(std::make_unique<Tree>());
  }
  // Has to be read while a rock exists, because the shared list goes with the last one.
  const unsigned rockList = Rock::getDisplayList();
  // Points at the second bot, which the return deletes; left unchanged, the index would lead past
  // the list.
  game->viewedPlayer = 2;
  // Without flagNetwork the return drops both bots and each flag set here, so the menu flag alone
  // remains.
  game->flags = flagSlalom | flagFinished | flagNight;

  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  EXPECT_FALSE(glIsList(base));
  EXPECT_FALSE(glIsList(base + 1));
  EXPECT_EQ(game->gateListBase, 0u);
  EXPECT_TRUE(game->gates.empty());
  EXPECT_TRUE(game->obstacles.empty());
  EXPECT_EQ(deletions, 4);
  // The next race builds the shared rock and tree models afresh.
  EXPECT_EQ(Rock::getInstanceCount(), 0);
  EXPECT_EQ(Tree::getInstanceCount(), 0);
  EXPECT_FALSE(glIsList(rockList));
  EXPECT_EQ(playerNames(), std::vector<std::string>{"Spieler"});
  expectOneEntryPerPlayer();
  EXPECT_EQ(game->viewedPlayer, 0);
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
  EXPECT_TRUE(game->rootMenu.isActive());

  // The figure preview now reads player 0, not the deleted bot 2.
  game->flags |= flagPreview;
  frame(20);

  // In the menu a second return changes nothing.
  testsupport::CapturedStreams streams;
  game->resetToMenu();
  EXPECT_EQ(streams.out(), "");
}

// A game left in the middle of a race frees what it made, so a later game in
// the same process starts with no shared models alive.
TEST_F(SlopeWardenTest, AGameEndedDuringASlalomFreesItsCourseAndObstacles) {
  startGame();
  const unsigned base = glGenLists(2);
  glNewList(base + 1, GL_COMPILE);
  glEndList();
  // Handing the base to the game makes the game responsible for the lists, so the test deletes
  // none itself.
  game->gateListBase = base;
  game->gates.push_back(std::make_unique<Gate>(true));
  {
    testsupport::CapturedStreams quiet;
    game->obstacles.push_back(std::make_unique<Rock>());
    game->obstacles.push_back(std::make_unique<Tree>());
    game->flags = flagSlalom;
    // Destroyed in the middle of the slalom without resetToMenu(), so the destruction itself has
    // to free the course and the shared models.
    game.reset();
  }
  EXPECT_FALSE(glIsList(base + 1));
  EXPECT_EQ(Rock::getInstanceCount(), 0);
  EXPECT_EQ(Tree::getInstanceCount(), 0);
}

TEST_F(SlopeWardenTest, AViewedPlayerIndexBeyondTheListFallsBackToTheLocalPlayer) {
  startGame();
  addBot("Anna");
  game->flags = flagDownhill;
  // With two players, 2 is the first index past the end, 7 is well beyond it, and -1 is what a
  // check against the size alone could miss. The frame writes the corrected index back into the
  // field.
  for (int32_t stale : {2, 7, -1}) {
    game->viewedPlayer = stale;
    frame(20);
    EXPECT_EQ(game->viewedPlayer, 0) << stale;
  }
  // A valid index must survive the frame, or the fallback would take the view from a bot that may
  // be watched.
  game->viewedPlayer = 1;
  frame(20);
  EXPECT_EQ(game->viewedPlayer, 1);
}

TEST_F(SlopeWardenTest, AHostBackInTheLobbyRemovesEveryStandInAndKeepsTheRest) {
  startGame();
  for (const char* name : {"(x)", "(y)", "(x", "y", "()", "Anna", "(z)"}) addBot(name);
  // Nonzero values in each entry, so the zeros expected later show that the lists were reset and
  // not merely shortened.
  game->startClocks.assign(game->players.size(), 1234);
  game->raceStartMs = 1234;
  game->results.assign(game->players.size(), 56.7);
  // The last of eight players, "(z)", is itself removed, so the view has to go back to the local
  // player.
  game->viewedPlayer = 7;
  game->flags = flagNetwork | flagServer | flagNetworkRace | flagFreestyle | flagNight | flagReady | flagFinished;
  {
    testsupport::CapturedStreams quiet;
    game->resetToMenu();
  }
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "(x", "y", "Anna"}));
  expectOneEntryPerPlayer();
  EXPECT_EQ(game->startClocks, std::vector<int32_t>(4, 0));
  EXPECT_FALSE(game->raceStartMs) << "the race and its clock are over";
  EXPECT_EQ(game->results, std::vector<double>(4, 0.0));
  EXPECT_EQ(game->viewedPlayer, 0);
  for (const auto& player : game->players) {
    EXPECT_TRUE(player->isReady()) << player->getName();
    EXPECT_TRUE(player->isStopped()) << player->getName();
  }
  // A network host keeps the connection, the kind of race and the night, and gains menu and lobby.
  // The ready and finished flags belonged to the race just ended and are gone.
  EXPECT_EQ(game->flags, flagMenu | flagNetwork | flagServer | flagNetworkRace | flagFreestyle | flagNight | flagLobby);
}

TEST_F(SlopeWardenTest, KickingRemovesOnlyComputerRacersBehindTheLocalPlayer) {
  startGame();
  addBot("Anna");
  addBot("Bert");
  // Index 0 is the local player, and 3 equals the number of players and so lies past the end; both
  // are refused without a change.
  EXPECT_FALSE(game->kickPlayer(0));
  EXPECT_FALSE(game->kickPlayer(3));
  {
    testsupport::CapturedStreams quiet;
    // Bert moves up to index 1. His start clock, result and style points have to move with him,
    // hence the check of one entry per player.
    EXPECT_TRUE(game->kickPlayer(1));
  }
  EXPECT_EQ(playerNames(), (std::vector<std::string>{"Spieler", "Bert"}));
  expectOneEntryPerPlayer();
}

// During the countdown no gate can run out or be passed.
TEST_F(SlopeWardenTest, TheCurrentGateRunsOnlyOnceTheCountdownIsOver) {
  startGame();
  for (int i = 0; i < 2; ++i) {
    game->gates.push_back(std::make_unique<Gate>(i == 0));
    // The gates stand 20 and 40 units away along negative x, apart from the start, so the timers
    // are not disturbed by a gate being passed.
    game->gates.back()->setPosition(Vector3(-20.0f * (i + 1), -10.0f * (i + 1), 0.0f));
  }
  game->currentGate = 0;
  game->flags = flagSlalom | flagCountdown;
  game->countdown = 1.0f;
  // Half of the one-second countdown passes while the gate keeps its full 25 seconds.
  frame(500);
  EXPECT_EQ(game->gates[0]->getTimer(), 25.0f);
  frame(500);  // the countdown ends before this frame's gates
  EXPECT_FALSE(game->flags & flagCountdown);
  // This frame both ends the countdown and counts in full for the gate: 25 - 0.5 = 24.5.
  EXPECT_FLOAT_EQ(game->gates[0]->getTimer(), 24.5f);
  frame(500);
  EXPECT_FLOAT_EQ(game->gates[0]->getTimer(), 24.0f);
  EXPECT_EQ(game->gates[1]->getTimer(), 25.0f);

  // A gate index past the course ticks nothing and draws no arrow.
  game->currentGate = 2;
  frame(500);
  EXPECT_FLOAT_EQ(game->gates[0]->getTimer(), 24.0f);
}

TEST_F(SlopeWardenTest, TheFinishedChaseCameraCirclesAndRotateCameraFeedsTheEasing) {
  startGame();
  // With the finished flag set, each frame asks for a further turn of 15 degrees a second. The
  // request goes into pendingRotation, and the easing carries it over to cameraAngles bit by bit.
  game->flags = flagDownhill | flagFinished;
  frame(1000);
  // 15 degrees requested, all of it within the 60-degree step of a second
  // frame; this frame's easing ran before the request.
  EXPECT_FLOAT_EQ(game->pendingRotation.y, 15.0f);
  EXPECT_EQ(game->cameraAngles.y, 0.0f);
  frame(100);
  // The easing may move 60 degrees a second, so 0.1 s carries over 6 of the pending 15 and leaves
  // 9. The frame then requests 15 * 0.1 = 1.5 more.
  EXPECT_FLOAT_EQ(game->cameraAngles.y, 6.0f);
  EXPECT_FLOAT_EQ(game->pendingRotation.y, 9.0f + 1.5f);

  game->rotateCamera(0.0f, 200.0f, -200.0f);
  // Pending angles wrap past 180 either way: 10.5 + 200 = 210.5 becomes -149.5, and -200 becomes
  // 160.
  EXPECT_FLOAT_EQ(game->pendingRotation.y, 10.5f + 200.0f - 360.0f);
  EXPECT_FLOAT_EQ(game->pendingRotation.z, 160.0f);
  game->addWorldOffset(1.0f, 2.0f, 3.0f);
  // A second call shows that offsets add up and do not replace each other: 1 + 1 = 2 in x, with y
  // and z kept.
  game->addWorldOffset(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(game->worldOffset, Vector3(2, 2, 3));
}

// The start value differs from both codes tested, so a hook that is not called shows up in the
// first round.
int exitCode = -1;
void recordExit(int code) { exitCode = code; }

TEST_F(SlopeWardenTest, SaveAndQuitSavesSaysGoodbyeAndExitsWithItsCode) {
  startGame();
  SlopeWarden::setExitHook(recordExit);
  // Two codes show that the value is passed on rather than fixed. The hook returns, so the same
  // game can be asked to quit twice.
  for (int code : {0, 3}) {
    testsupport::CapturedStreams streams;
    game->saveAndQuit(code);
    EXPECT_EQ(streams.out(), "\n\nSpeichere Einstellungen und beende...\nFertig! Ciao!\n");
    EXPECT_EQ(exitCode, code);
  }
  // Removed at the end, since the hook is not part of the game object and would otherwise outlast
  // this test.
  SlopeWarden::setExitHook(nullptr);
}

}  // namespace
