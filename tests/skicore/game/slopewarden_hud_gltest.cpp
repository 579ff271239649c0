/*
 * Draws the race head-up display into a GL window and checks the recorded texts and marker spheres
 * for wording, position, size and colour. The fixture loads a game under a fixed clock and hour; a
 * test then writes race state straight into the game's fields, calls draw(), and reads the
 * recording back through texts(), findText() and spheres(). Racers are spread over parallel lists
 * that share one index, with the local player at 0, so a racer has to be added before its entries
 * are set. Expectations must follow the draw they are about, since the next draw() brings a new
 * recording.
 */
#include "platform/clock.h"
#include "platform/localtime.h"
#include "skicore/world/lighting.h"
#include "skicore/racers/bot.h"
#include "skicore/racers/gate.h"
#include "skicore/racers/localplayer.h"
#include "skicore/racers/player.h"
#include "skicore/racers/stylepoints.h"
#include "skicore/game/racerules.h"
#include "skicore/game/slopewarden.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/temporary_home.h"
#include "tests/skicore/game/hud_capture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using hudcapture::DrawnText;
using hudcapture::findText;
using hudcapture::spheres;
using hudcapture::texts;

// Start times are written relative to this value, for example kStartClock - 65430 for a run that
// is 65.43 s old, so it has to exceed the elapsed times used if they are to stay positive.
constexpr int32_t kStartClock = 100000;
// Fixing the hour keeps the expected label colour independent of the time of day at which the
// tests run.
constexpr int kNoon = 12;
const Color kDayLabel(0.0f, 0.0f, 0.4f);
const Color kRecordColour(0.0f, 0.4f, 0.0f);

// The fatal assertion leaves only this helper, not the calling test. That is enough to keep a null
// result from being dereferenced, and the test goes on to report its other mismatches. Positions
// and scales get a small tolerance, while the colour must match exactly.
void expectText(const std::string& text, float x, float y, float scale, const Color& colour) {
  const DrawnText* drawn = findText(text);
  ASSERT_NE(drawn, nullptr) << "no \"" << text << "\"";
  EXPECT_NEAR(drawn->x, x, 1e-4f) << text;
  EXPECT_NEAR(drawn->y, y, 1e-4f) << text;
  EXPECT_NEAR(drawn->scaleX, scale, 1e-6f) << text;
  EXPECT_NEAR(drawn->scaleY, scale, 1e-6f) << text;
  EXPECT_TRUE(drawn->colour == colour) << text;
}

// The record line is drawn with different scales across and up, 0.0008 and 0.0009, which the
// single scale of expectText() cannot describe.
void expectRecordLine(const std::string& text, float x, float y) {
  const DrawnText* drawn = findText(text);
  ASSERT_NE(drawn, nullptr) << "no \"" << text << "\"";
  EXPECT_NEAR(drawn->x, x, 1e-4f);
  EXPECT_NEAR(drawn->y, y, 1e-4f);
  EXPECT_NEAR(drawn->scaleX, 0.0008f, 1e-6f);
  EXPECT_NEAR(drawn->scaleY, 0.0009f, 1e-6f);
  EXPECT_TRUE(drawn->colour == kRecordColour);
}

// A loaded game, in daylight, with the game's projection over the sky; each
// test sets up the race state it shows and draws the head-up display alone.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clock and hour are set before the game is constructed, so any time it reads while loading is
    // already the test's time.
    platform::useTestClock(kStartClock, 1234567);
    platform::setTestLocalHour(kNoon);
    // The files have to be in place before load() runs.
    folder.writeGameFiles();
    testsupport::CapturedStreams quiet;
    game = std::make_unique<SlopeWarden>();
    game->load();

    glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(testsupport::kGlWindowWidth) / testsupport::kGlWindowHeight, 1.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The shell's day light, so that lit markers show their colours.
    glLightfv(GL_LIGHT1, GL_AMBIENT, lighting::dayLightAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lighting::dayLightDiffuse);
    // GL transforms a light position by the modelview matrix current at the call, so the identity
    // must be loaded before this.
    glLightfv(GL_LIGHT1, GL_POSITION, lighting::lightPosition);
    glEnable(GL_COLOR_MATERIAL);
  }

  void TearDown() override {
    testsupport::CapturedStreams quiet;
    // The game goes while the test clock and hour are still in force; the real clock comes back
    // only after it is gone.
    game.reset();
    platform::setTestLocalHour(-1);
    platform::useRealClock();
  }

  // A race of this discipline under way: every racer moving from the summit.
  void race(uint32_t discipline) {
    testsupport::CapturedStreams quiet;
    // This replaces the whole flag word, so the menu flag and the flags of an earlier race
    // disappear, and a test must pass everything it needs in one value, such as flagDownhill |
    // flagFinished. Start clocks, results and style points are not touched here and carry over
    // from an earlier race in the same test.
    game->flags = discipline;
    for (auto& player : game->players) player->restart(0.0f);
  }

  // Appends one entry to each parallel list, because the display looks up a racer's time, result
  // and points by its index in players; leaving one out would shift or overrun the others. The
  // returned reference stays valid when more racers are added, since the vector moves the owning
  // pointers and not the players.
  Player& addRacer(std::unique_ptr<Player> racer, const std::string& name) {
    testsupport::CapturedStreams quiet;
    racer->setName(name);
    game->players.push_back(std::move(racer));
    game->startClocks.push_back(0);
    game->results.push_back(0.0);
    game->finishes.emplace_back();
    game->stylePoints.push_back(std::make_unique<StylePoints>());
    return *game->players.back();
  }

  Player& addBot(const std::string& name) { return addRacer(std::make_unique<Bot>(name), name); }

  // Writes the result directly and bypasses takeOwnTiming(), so a time set this way is listed but
  // is never considered for the record.
  void finish(unsigned index, double result) {
    testsupport::CapturedStreams quiet;
    game->players[index]->stop(0.0f);
    game->results[index] = result;
  }

  // As the simulation times a racer this machine is in charge of.
  void finishTimed(unsigned index, double result) {
    testsupport::CapturedStreams quiet;
    game->players[index]->stop(0.0f);
    game->takeOwnTiming(index, result);
  }

  // Draws the head-up display over a clear sky; log holds what it said.
  void draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    testsupport::CapturedStreams streams;
    hudcapture::start();
    game->drawOverlay();
    hudcapture::stop();
    // The log is kept so that tests can check that drawing alone reports nothing, such as a new
    // record.
    log = streams.log();
  }

  void savePicture(const std::string& name) {
    testsupport::saveArtefactPng(name, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight,
                                 testsupport::readFramebuffer());
  }

  // Members are destroyed in reverse order, so even if TearDown() did not release the game, it
  // would go before the folder and the home it was loaded with.
  testsupport::TemporaryHome home;
  testsupport::GameFolder folder;
  std::unique_ptr<SlopeWarden> game;
  std::string log;
};

TEST_F(OverlayTest, TheMenuShowsNothing) {
  ASSERT_FALSE(game->isPlaying());
  draw();
  EXPECT_TRUE(texts().empty());
  EXPECT_TRUE(spheres().empty());
}

// The display shows the whole seconds left plus one: 4.9 gives 4 + 1 = 5, 0.3 gives 0 + 1 = 1.
// Exactly 1.0 therefore still reads "2...", which separates this rule from plain rounding up.
TEST_F(OverlayTest, TheCountdownShowsTheStartedSecond) {
  const std::pair<float, const char*> cases[] = {{4.9f, "5..."}, {1.0f, "2..."}, {0.3f, "1..."}};
  for (const auto& [secondsLeft, text] : cases) {
    race(flagDownhill | flagCountdown);
    game->countdown = secondsLeft;
    draw();
    ASSERT_EQ(texts().size(), 1u);
    expectText(text, 1.3f, -0.9f, 0.001f, kDayLabel);
  }
}

// The inputs are chosen to give round figures. A speed of 37.5 m/s times 3.6 is 135 km/h, and
// 65430 ms is 1:05.43. Height -425 counts as 50%, so the full descent is 850 units, and -100 is
// 11.76%, shown as 11% because the fraction is cut off.
TEST_F(OverlayTest, ADownhillFrameShowsTheViewedRacerAndTheLiveRanking) {
  addBot("Anna");
  addBot("Bert");
  race(flagDownhill);
  Player& local = *game->players[0];
  local.setPosition(Vector3(0.0f, -425.0f, 0.0f));
  local.setSpeed(37.5f);
  game->startClocks[0] = kStartClock - 65430;
  game->players[1]->setPosition(Vector3(0.0f, -100.0f, 0.0f));
  finish(2, 50.0);

  draw();
  savePicture("overlay_downhill_race");
  expectText("Speed: 135km/h", 0.0f, 0.0f, 0.0005f, kDayLabel);
  expectText("Turbo Boost:", 0.0f, -1.9f, 0.0006f, kDayLabel);
  expectText("Zeit: 1:05.43", 0.0f, -0.4f, 0.0005f, kDayLabel);
  expectText("Fortschritt: 50%", 0.0f, -0.5f, 0.0006f, kDayLabel);
  EXPECT_EQ(findText("Flying!"), nullptr);

  // The finished racer leads; those under way follow by how far down they are.
  expectText("Bert: 50.00", 2.0f, 0.0f, 0.0004f, kDayLabel);
  expectText("Spieler: 50%", 2.0f, -0.08f, 0.0004f, kDayLabel);
  expectText("Anna: 11%", 2.0f, -0.16f, 0.0004f, kDayLabel);
  // The single sphere marks the viewed racer's row in the ranking. The local player is second, at
  // y -0.08, and the marker sits 0.02 above that and 0.05 to the left of the text. The assertion
  // also guards the indexing below.
  ASSERT_EQ(spheres().size(), 1u);
  EXPECT_NEAR(spheres()[0].x, 1.95f, 1e-4f);
  EXPECT_NEAR(spheres()[0].y, -0.06f, 1e-4f);
  EXPECT_NEAR(spheres()[0].radius, 0.02, 1e-7);
  EXPECT_TRUE(spheres()[0].colour == Color(0, 0, 1));
  EXPECT_FALSE(spheres()[0].isLit);
}

// With no time elapsed the clock shows the full 90 s. The ranking goes by points, highest first,
// so Anna's 1250 puts her above the local player even though she has the higher index.
TEST_F(OverlayTest, AFreestyleFrameCountsDownAndRanksByPoints) {
  addBot("Anna");
  race(flagFreestyle);
  game->startClocks[0] = kStartClock;
  game->stylePoints[0]->addPoints(300);
  game->stylePoints[1]->addPoints(1250);

  draw();
  savePicture("overlay_freestyle_race");
  expectText("Zeit: 1:30.00", 0.0f, -0.4f, 0.0005f, kDayLabel);
  expectText("Style Points: 300", 0.0f, -0.5f, 0.0005f, kDayLabel);
  expectText("Anna: 1250", 2.0f, 0.0f, 0.0004f, kDayLabel);
  expectText("Spieler: 300", 2.0f, -0.08f, 0.0004f, kDayLabel);
  EXPECT_EQ(findText("Fortschritt: 0%"), nullptr);
}

// The clock counts down the same run length at which the simulation ends it.
TEST_F(OverlayTest, TheFreestyleClockReachesZeroAtTheEndOfTheRun) {
  race(flagFreestyle);
  game->startClocks[0] = kStartClock;
  // The elapsed time comes from the constant in the race rules, so changing the run length there
  // without the display following makes this fail.
  platform::advanceTestClock(static_cast<int32_t>(kFreestyleSeconds * 1000.0f));
  draw();
  expectText("Zeit: 0.00", 0.0f, -0.4f, 0.0005f, kDayLabel);
}

// The text starts at y -2 and rises by one unit per 100 m, at most two: 10 m gives -2 + 0.1 =
// -1.9, 50 m gives -1.5, and 250 m would give 0.5 but stops at 0. The cases go upwards, so each
// one is also the best height so far.
TEST_F(OverlayTest, TheBestHeightShowsFromTenMetresAndRisesAtMostTwoUnits) {
  struct Case {
    float best;
    const char* text;
    float y;
    Color colour;
  };
  const Case cases[] = {
      {10.0f, "10m", -1.9f, Color(1, 0, 0)},
      {50.0f, "50m", -1.5f, Color(0.8f, 0.8f, 0)},
      {250.0f, "250m", 0.0f, Color(0, 0.8f, 0)},
  };
  race(flagFreestyle);
  // 9.9 lies just under the limit, and "9m" is what it would read if the fraction were cut off.
  game->stylePoints[0]->noteHeight(9.9f);
  draw();
  EXPECT_EQ(findText("9m"), nullptr);
  for (const Case& c : cases) {
    game->stylePoints[0]->noteHeight(c.best);
    draw();
    expectText(c.text, 2.55f, c.y, 0.0005f, c.colour);
  }
}

TEST_F(OverlayTest, ASlalomFrameShowsTheCurrentGate) {
  race(flagSlalom);
  testsupport::CapturedStreams quiet;
  for (int i = 0; i < 5; ++i) game->gates.push_back(std::make_unique<Gate>(i == 1));
  // The index counts from zero while the display counts from one, so index 1 of five gates reads
  // "2/5".
  game->currentGate = 1;
  game->gates[1]->setTimer(12.5f);
  draw();
  expectText("Gate Time-Out: 12.50", 0.0f, -0.5f, 0.0005f, kDayLabel);
  expectText("aktuelles Gate: 2/5", 0.0f, -0.6f, 0.0005f, kDayLabel);
  EXPECT_TRUE(findText("Spieler: 0.00") == nullptr && spheres().empty()) << "the slalom has no ranking";
}

// The record is decided as the times come; the screen only shows it.
TEST_F(OverlayTest, EqualDownhillTimesTakeConsecutiveRowsAndTheRecordShowsTheBest) {
  addBot("Anna");
  addBot("Bert");
  race(flagDownhill | flagFinished);
  finishTimed(0, 45.2);
  finishTimed(1, 45.2);

  draw();
  savePicture("overlay_downhill_result");
  expectText("Spielende", 0.8f, -0.3f, 0.001f, kDayLabel);
  expectText("Zeit:", 0.2f, -0.5f, 0.0008f, kDayLabel);
  expectText("Spieler: 0:45.20", 0.2f, -0.65f, 0.0008f, kDayLabel);
  expectText("Anna: 0:45.20", 0.2f, -0.8f, 0.0008f, kDayLabel);
  // The five texts are the heading, the column title, two result rows and the record line, so a
  // row for Bert would make six.
  EXPECT_EQ(texts().size(), 5u) << "Bert, still under way, is not listed";
  expectRecordLine("Rekord: 0:45.20 von Spieler", 1.1f, -0.5f);
  EXPECT_EQ(game->downhillRecord.value, 45.2);
  // Both times equal 45.2, and the one taken first keeps the record, because a later equal time
  // does not replace it.
  EXPECT_EQ(game->downhillRecord.holder, "Spieler");
  EXPECT_EQ(log, "");
}

// A client keeps itself at index 0 and the host at the client's own number:
// equal places follow the host's numbering, so every machine lists them alike.
TEST_F(OverlayTest, AClientListsEqualPlacesInTheHostsOrder) {
  addBot("Anna");
  addBot("Jana");
  // With own number 2, the local player at index 0 counts as number 2 and index 2, Jana, counts as
  // the host's number 0, while Anna keeps 1. Ties therefore list as Jana, Anna, Spieler, the
  // reverse of the local index order.
  game->connections.setOwnNum(2);
  race(flagNetwork | flagFreestyle);
  game->startClocks[0] = kStartClock;
  for (unsigned i = 0; i < 3; ++i) game->stylePoints[i]->addPoints(2010);
  draw();
  expectText("Jana: 2010", 2.0f, 0.0f, 0.0004f, kDayLabel);
  expectText("Anna: 2010", 2.0f, -0.08f, 0.0004f, kDayLabel);
  expectText("Spieler: 2010", 2.0f, -0.16f, 0.0004f, kDayLabel);

  game->flags |= flagFinished;
  // Stopping all three matters here, since a freestyle racer still under way would have its points
  // shown in parentheses.
  for (unsigned i = 0; i < 3; ++i) finish(i, 0.0);
  draw();
  expectText("Jana: 2010", 0.2f, -0.65f, 0.0008f, kDayLabel);
  expectText("Anna: 2010", 0.2f, -0.8f, 0.0008f, kDayLabel);
  expectText("Spieler: 2010", 0.2f, -0.95f, 0.0008f, kDayLabel);

  race(flagNetwork | flagDownhill | flagFinished);
  for (unsigned i = 0; i < 3; ++i) finish(i, 45.2);
  draw();
  expectText("Jana: 0:45.20", 0.2f, -0.65f, 0.0008f, kDayLabel);
  expectText("Anna: 0:45.20", 0.2f, -0.8f, 0.0008f, kDayLabel);
  expectText("Spieler: 0:45.20", 0.2f, -0.95f, 0.0008f, kDayLabel);
}

// Listed times this machine did not vouch for take no record on the screen.
TEST_F(OverlayTest, TheResultScreenTakesNoRecord) {
  addBot("Anna");
  race(flagDownhill | flagFinished);
  finish(0, 45.2);
  finish(1, 44.0);
  draw();
  // The record stays at its initial 180 s, shown as 3:00.00, although both listed times are
  // faster.
  expectRecordLine("Rekord: 3:00.00 von Niemand", 1.1f, -0.5f);
  EXPECT_EQ(game->downhillRecord.value, 180.0);
  EXPECT_FALSE(game->configDirty);
  EXPECT_EQ(log, "");
}

TEST_F(OverlayTest, AComputerRacerFasterThanTheRecordBecomesItsHolder) {
  addBot("Anna");
  game->downhillRecord = {44.0, "Alt"};
  race(flagDownhill | flagFinished);
  // The first time only equals the old record and leaves it alone; 43.99 beats it and makes Anna
  // the holder.
  finishTimed(0, 44.0);
  finishTimed(1, 43.99);
  draw();
  EXPECT_EQ(game->downhillRecord.holder, "Anna");
  EXPECT_EQ(game->downhillRecord.value, 43.99);
  expectRecordLine("Rekord: 0:43.99 von Anna", 1.1f, -0.5f);

  // An equal time is no new record.
  game->downhillRecord = {43.99, "Alt"};
  // Cleared so that the check below sees only what the redraw does, not the change made by the
  // record before it.
  game->configDirty = false;
  draw();
  EXPECT_EQ(game->downhillRecord.holder, "Alt");
  EXPECT_FALSE(game->configDirty);
}

TEST_F(OverlayTest, ARaceWithoutResultsSetsNoRecord) {
  race(flagDownhill | flagFinished);
  draw();
  EXPECT_EQ(game->downhillRecord.value, 180.0);
  EXPECT_FALSE(game->configDirty);
  expectRecordLine("Rekord: 3:00.00 von Niemand", 1.1f, -0.5f);
}

TEST_F(OverlayTest, TheFreestyleResultShowsRacersStillInTheAirInParentheses) {
  addBot("Anna");
  race(flagFreestyle | flagFinished);
  // Only the local player is stopped. Anna is still under way, so her score appears in
  // parentheses, but it counts for the order all the same.
  finish(0, 0.0);
  game->stylePoints[0]->addPoints(300);
  game->stylePoints[1]->addPoints(1250);

  draw();
  savePicture("overlay_freestyle_result");
  expectText("Style-Points:", 0.2f, -0.5f, 0.0008f, kDayLabel);
  expectText("Anna: (1250)", 0.2f, -0.65f, 0.0008f, kDayLabel);
  expectText("Spieler: 300", 0.2f, -0.8f, 0.0008f, kDayLabel);
  // The record is decided with the final scores, never by the screen.
  expectRecordLine("Rekord: 0 von Niemand", 1.1f, -0.5f);
  EXPECT_EQ(game->freestyleRecord.value, 0.0);
  EXPECT_FALSE(game->configDirty);
}

TEST_F(OverlayTest, AFreestyleRecordAboveAMillionShowsInDigits) {
  race(flagFreestyle | flagFinished);
  finish(0, 0.0);
  // Seven digits matter because a stream's default precision of six would turn this value into
  // 1.17593e+06.
  game->freestyleRecord = {1175930.0, "Anna"};
  draw();
  expectRecordLine("Rekord: 1175930 von Anna", 1.1f, -0.5f);
}

// Each timed-out gate costs 10 s, so two give 20 s. The total shows the stored result of 85.43 s
// as 1:25.43 in both cases, without the penalty being added again. With no missed gate the penalty
// line is left out and the total moves up one row.
TEST_F(OverlayTest, TheSlalomResultCountsTimedOutGatesOnly) {
  struct Case {
    int timedOut;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2, {"verpasste Gates: 2", "Strafzeit: 20s", "Gesamtzeit: 1:25.43"}},
      {0, {"verpasste Gates: 0", "Gesamtzeit: 1:25.43"}},
  };
  for (const Case& c : cases) {
    testsupport::CapturedStreams quiet;
    // The game is shared by both cases, so the first case's gates must go or its two timed-out
    // ones would be counted again.
    game->gates.clear();
    // Every gate is inactive once passed; only some ran out of time.
    for (int i = 0; i < 5; ++i) {
      game->gates.push_back(std::make_unique<Gate>(false));
      if (i < c.timedOut) game->gates.back()->setTimer(0.0f);
    }
    race(flagSlalom | flagFinished);
    finish(0, 85.43);
    draw();
    if (c.timedOut > 0) savePicture("overlay_slalom_result");
    for (size_t i = 0; i < c.lines.size(); ++i) {
      expectText(c.lines[i], 0.2f, -0.5f - 0.15f * i, 0.0008f, kDayLabel);
    }
    expectRecordLine("Rekord: 3:00.00", 0.2f, -1.1f);
    EXPECT_FALSE(game->configDirty);
  }
}

TEST_F(OverlayTest, ANetworkResultShowsWhoIsReady) {
  addBot("Anna");
  Player& guest = addRacer(std::make_unique<LocalPlayer>(), "Gast");
  addBot("Bert");
  race(flagNetwork | flagServer | flagDownhill | flagFinished);
  finish(0, 50.0);
  finish(1, 60.0);
  finish(2, 70.0);
  // Only the local player is marked ready. Anna's marker is expected to be green without this,
  // because she is a computer racer, so the guest is the only one the server still waits for.
  game->players[0]->setReady(true);

  draw();
  savePicture("overlay_network_result");
  ASSERT_EQ(spheres().size(), 3u) << "Bert, still under way, has none";
  const Color expected[] = {Color(0, 1, 0), Color(0, 1, 0), Color(1, 0, 0)};
  // Rows are 0.15 apart like the result texts, and each marker sits 0.04 above the baseline of its
  // text, for example -0.61 beside -0.65.
  for (int row = 0; row < 3; ++row) {
    EXPECT_NEAR(spheres()[row].x, 0.05f, 1e-4f);
    EXPECT_NEAR(spheres()[row].y, -0.61f - 0.15f * row, 1e-4f);
    EXPECT_NEAR(spheres()[row].radius, 0.05, 1e-7);
    EXPECT_TRUE(spheres()[row].colour == expected[row]) << row;
    EXPECT_TRUE(spheres()[row].isLit);
  }
  expectText("...bitte auf andere Spieler warten...", 0.5f, -1.9f, 0.0008f, kDayLabel);

  // The guest was the last one missing, so the server may now go on, although Bert is still under
  // way.
  guest.setReady(true);
  draw();
  expectText("...bitte Enter druecken...", 0.5f, -1.9f, 0.0008f, kDayLabel);

  // A client waits for the host once it is ready itself.
  game->flags &= ~static_cast<uint32_t>(flagServer);
  draw();
  EXPECT_NE(findText("...bitte auf andere Spieler warten..."), nullptr);
  game->players[0]->setReady(false);
  draw();
  EXPECT_NE(findText("...bitte Enter druecken..."), nullptr);
}

// The result appears because the viewed racer has finished; the race itself does not carry
// flagFinished. Switching back to the local player, who is still racing, brings the race display
// back.
TEST_F(OverlayTest, ViewingAFinishedComputerRacerShowsTheResult) {
  addBot("Anna");
  race(flagDownhill);
  finish(1, 61.5);
  game->viewedPlayer = 1;
  draw();
  EXPECT_NE(findText("Spielende"), nullptr);
  game->viewedPlayer = 0;
  draw();
  EXPECT_EQ(findText("Spielende"), nullptr);
  // A viewed index left behind by a removed racer falls back to player 0.
  game->viewedPlayer = 7;
  draw();
  EXPECT_NE(findText("Speed: 0km/h"), nullptr);
}

TEST_F(OverlayTest, LeavesTheGlStateAsTheSceneNeedsIt) {
  race(flagDownhill);
  // Texturing must come back as it was found, so both settings are tried. Lighting and depth
  // testing are switched off beforehand and must be on afterwards: the display sets these for the
  // scene and does not restore them.
  for (bool isTextured : {true, false}) {
    isTextured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    std::vector<float> before(16), after(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    draw();
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, isTextured);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    // The copies are compared exactly, which holds when the matrix is pushed and popped but might
    // not if the display undid its moves by calculation.
    EXPECT_EQ(before, after);
  }
  glDisable(GL_TEXTURE_2D);
}

}  // namespace
