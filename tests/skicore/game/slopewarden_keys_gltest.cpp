/*
 * Sends keys through the game's handleKey() and checks their effect on racers, camera, viewed
 * racer, menus and the text being typed. The meaning of a key depends on state the tests set up
 * first: the flags choose between menu and race, and an open entry takes typed characters before
 * either. pressed() handles a single key without a tick and returns what was printed, while
 * heldFrame() moves the clock and runs a whole frame. Turning and braking depend on the time since
 * the last tick, so the clock has to be advanced before the key is sent.
 */
#include "skicore/ui/menuitem.h"
#include "tests/skicore/racers/racer_fixture.h"
#include "tests/skicore/game/game_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These are GLUT's codes for special keys and modifiers. Special keys share their numbers with
// ordinary characters, 100 also being 'd', so handleKey() needs the isSpecial flag to tell them
// apart.
constexpr int kLeft = 100;
constexpr int kUp = 101;
constexpr int kRight = 102;
constexpr int kDown = 103;
constexpr int kAlt = 4;
constexpr int kCtrl = 2;

// The value -1 means that the hook has not been called. Recording the code instead of ending the
// process lets a test carry on after a quit.
int exitCode = -1;
void recordExit(int code) { exitCode = code; }

class KeysTest : public skicoretest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startGame();
  }

  // A race frame as the shell runs it: the held key first, then the tick.
  void heldFrame(int ms, int key, bool isSpecial) {
    testsupport::CapturedStreams quiet;
    platform::advanceTestClock(ms);
    // The key comes before the tick so that it still sees the time since the previous frame.
    game->handleKey(key, 0, isSpecial);
    game->tick();
  }

  std::string pressed(int key, int modifiers = 0, bool isSpecial = false) {
    testsupport::CapturedStreams streams;
    game->handleKey(key, modifiers, isSpecial);
    return streams.out();
  }

  // A race with the local racer moving on the slope.
  racertest::ProbePlayer& racingProbe() {
    testsupport::CapturedStreams quiet;
    game->players[0] = std::make_unique<racertest::ProbePlayer>();
    game->players[0]->restart(0.0f);
    placeOnGround(*game->players[0], 0.0f, 40.0f);
    game->flags = flagDownhill;
    // The cast is valid because the probe was put at index 0 just above. The game owns it, so the
    // reference ends with the next startGame() or a replacement of that player.
    return static_cast<racertest::ProbePlayer&>(*game->players[0]);
  }

  // A menu of three entries, shown, with the name entry open on entry 0.
  Menu& entryMenu() {
    auto* menu = new Menu(&game->rootMenu);
    for (const char* label : {"Name: Ann", "Zwei", "Drei"}) menu->addEntry(label);
    game->rootMenu.addSubmenu("Spieler", menu);
    menu->open();
    // The edit state is written by hand, as if the entry had just been opened. The label gains its
    // trailing underscore only with the first key handled.
    game->editedEntry = menu->getEntry(0);
    game->editPrompt = "Name: ";
    game->editBackup = "Ann";
    game->editText = "Ann";
    return *menu;
  }
};

// Every list of frames adds up to 1000 ms, and the turn is 90 degrees per second, so a 20 ms frame
// adds 1.8 degrees. Turning right ends at 270 because the yaw wraps round from -90.
TEST_F(KeysTest, LeftHeldForOneSecondTurnsNinetyDegreesWhateverTheFrameLengths) {
  struct Case {
    int key;
    std::vector<int> frames;
    float yaw;
  };
  const Case cases[] = {
      {kLeft, std::vector<int>(50, 20), 90.0f},
      {kLeft, {1, 499, 250, 100, 150}, 90.0f},
      {kRight, std::vector<int>(10, 100), 270.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    startGame();
    game->flags = flagDownhill | flagCountdown;  // standing: only the keys turn
    // A countdown far longer than the one second played keeps the race from starting during the
    // case.
    game->countdown = 100.0f;
    game->pendingRotation = game->cameraAngles = Vector3();
    for (int ms : c.frames) heldFrame(ms, c.key, true);
    EXPECT_NEAR(game->players[0]->getYaw(), c.yaw, 1e-3f);
    // The chase camera follows the turn.
    EXPECT_NEAR(game->pendingRotation.y + game->cameraAngles.y, c.key == kLeft ? -90.0f : 90.0f, 1e-3f);
  }
}

TEST_F(KeysTest, UpSetsAStandingRacerMovingThenChargesAJumpAndDownBrakesOnlyOnTheGround) {
  racertest::ProbePlayer& racer = racingProbe();
  racer.setSpeed(0.5f);
  pressed(kUp, 0, true);
  // A racer slower than this is set to 1.9 at once, whatever its speed was; at 1.9 the next press
  // charges a jump instead.
  EXPECT_FLOAT_EQ(racer.getSpeed(), 1.9f);
  pressed(kUp, 0, true);
  EXPECT_EQ(racer.boostDirection, -1);

  racer.setSpeed(10.0f);
  platform::advanceTestClock(200);
  pressed(kDown, 0, true);
  // Braking takes off 5 units per second, so a frame of 0.2 s costs 1.0. Since pressed() does not
  // tick, the frame time is measured from the last tick up to the moment of the key.
  EXPECT_FLOAT_EQ(racer.getSpeed(), 10.0f - 5.0f * (game->frameTime));
  EXPECT_FLOAT_EQ(game->frameTime, static_cast<float>(platform::clockMs() - game->lastTick) / 1000.0f);

  racer.airTime = 1.0f;  // flying
  const float flyingSpeed = racer.getSpeed();
  pressed(kDown, 0, true);
  EXPECT_EQ(racer.getSpeed(), flyingSpeed);

  {
    testsupport::CapturedStreams quiet;
    // Once stopped, the racer reacts to neither key: its speed stays 0 and no jump is charged.
    racer.stop(0.0f);
  }
  pressed(kUp, 0, true);
  pressed(kDown, 0, true);
  EXPECT_EQ(racer.getSpeed(), 0.0f);
  EXPECT_EQ(racer.boostDirection, 0);
}

// Presses come every 60 ms. The first is too early, the second at 120 ms switches, the third is
// only 60 ms after that switch, and so on. Five bots and the local player make six racers, so
// index 5 is followed by 0.
TEST_F(KeysTest, PlusAndMinusStepThroughTheRacersAtMostTenTimesASecond) {
  for (int i = 0; i < 5; ++i) addBot("Anna");
  game->flags = flagDownhill;
  game->lastViewSwitch = platform::clockMs();
  std::vector<int32_t> viewed;
  for (int i = 0; i < 14; ++i) {
    platform::advanceTestClock(60);
    pressed('+');
    viewed.push_back(game->viewedPlayer);
  }
  // Switches 120 ms apart at most every other frame.
  EXPECT_EQ(viewed, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0, 1}));
  platform::advanceTestClock(101);
  game->viewedPlayer = 0;
  pressed('-');
  EXPECT_EQ(game->viewedPlayer, 5);
  // The jump back to racer 0 works straight after a switch, without the waiting time.
  pressed('*');
  EXPECT_EQ(game->viewedPlayer, 0);

  // In the menu they do nothing.
  game->flags = flagMenu;
  // A long pause rules out the waiting time as the reason that nothing happens.
  platform::advanceTestClock(500);
  pressed('+');
  EXPECT_EQ(game->viewedPlayer, 0);
}

// Ctrl+V is taken as a character here instead of showing the version. Esc brings back the old text
// but leaves the entry open, and backspace on an empty text does nothing.
TEST_F(KeysTest, TypingIntoAnEntryEditsItsLabelAndEscRestoresTheOldText) {
  Menu& menu = entryMenu();
  struct Step {
    int key;
    const char* text;
  };
  const Step steps[] = {{'A', "AnnA"}, {'b', "AnnAb"}, {8, "AnnA"}, {22, "AnnA\x16"}, {27, "Ann"},
                        {8, "An"},     {8, "A"},       {8, ""},     {8, ""}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(pressed(step.key, step.key == 22 ? kCtrl : 0), "");
    EXPECT_EQ(game->editText, step.text);
    EXPECT_EQ(menu.getEntry(0)->getLabel(), std::string("Name: ") + step.text + "_");
    EXPECT_EQ(game->editedEntry, menu.getEntry(0));
  }
}

// GLUT hands umlauts over as Latin-1 bytes; the stroke font cannot draw them.
TEST_F(KeysTest, TypedUmlautsAreWrittenOutInTheTextAndTheLabel) {
  Menu& menu = entryMenu();
  struct Step {
    int key;
    const char* text;
  };
  // A letter such as 0xFC becomes two characters, "ue", and one without a replacement becomes "?".
  // Backspace removes single characters, so after "ss" one "s" remains.
  const Step steps[] = {{0xFC, "Annue"}, {0xC4, "AnnueAe"}, {0xDF, "AnnueAess"}, {0xE9, "AnnueAess?"},
                        {8, "AnnueAess"}, {8, "AnnueAes"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(pressed(step.key), "");
    EXPECT_EQ(game->editText, step.text);
    EXPECT_EQ(menu.getEntry(0)->getLabel(), std::string("Name: ") + step.text + "_");
  }
}

TEST_F(KeysTest, ARaceStartDropsAnOpenEntryWithItsOldValue) {
  Menu& menu = entryMenu();
  pressed('x');
  {
    testsupport::CapturedStreams quiet;
    game->flags |= flagSlalom;
    game->startRace();
  }
  EXPECT_EQ(game->editedEntry, nullptr);
  // The label is back to prompt and old value, without the typed 'x' and without the underscore
  // that marks an open entry.
  EXPECT_EQ(menu.getEntry(0)->getLabel(), "Name: Ann");
  // The letters that follow are race keys again.
  EXPECT_EQ(pressed('x'), "unknown key: 120 (\"x\")\n");
}

TEST_F(KeysTest, MenuKeysMoveTheSelectionAndEscGoesBackOneLevel) {
  auto* menu = new Menu(&game->rootMenu);
  for (const char* label : {"Eins", "Zwei", "Drei"}) menu->addEntry(label);
  game->rootMenu.addSubmenu("Unter", menu);
  menu->open();
  pressed(kDown, 0, true);
  EXPECT_EQ(menu->getSelectedEntry()->getLabel(), "Zwei");
  pressed(kRight, 0, true);
  EXPECT_EQ(menu->getSelectedEntry()->getLabel(), "Drei");
  pressed(kUp, 0, true);
  pressed(kLeft, 0, true);
  // Right and Left step like Down and Up. The first Left goes from "Zwei" to "Eins", the second
  // wraps round to the last entry.
  pressed(kLeft, 0, true);
  EXPECT_EQ(menu->getSelectedEntry()->getLabel(), "Drei");

  // F1 to F3 change no camera in the menu; Ctrl+V shows the version.
  const Vector3 offset = game->cameraOffset;
  pressed(1, 0, true);
  EXPECT_EQ(game->cameraOffset, offset);
  EXPECT_EQ(pressed(22, kCtrl), "");
  EXPECT_EQ(game->rootMenu.getActiveMenu(), menu);

  game->flags = flagMenu | flagDownhill | flagNight;
  pressed(27);
  EXPECT_TRUE(game->rootMenu.getActiveMenu() == &game->rootMenu);
  // Leaving the submenu also drops the discipline and night flags chosen on the way, so only the
  // menu flag is left.
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));
}

TEST_F(KeysTest, AltF4QuitsFromMenuEntryAndRaceAndF4AlonePrintsNothing) {
  SlopeWarden::setExitHook(recordExit);
  EXPECT_EQ(pressed(4, 0, true), "");
  EXPECT_EQ(exitCode, -1);
  for (int where = 0; where < 3; ++where) {
    SCOPED_TRACE(where);
    exitCode = -1;
    if (where == 1) entryMenu();
    if (where == 2) game->flags = flagDownhill;
    pressed(4, kAlt, true);
    EXPECT_EQ(exitCode, 0);
  }
  // The hook is removed so that later tests do not run with it.
  SlopeWarden::setExitHook(nullptr);
}

TEST_F(KeysTest, EnterAfterTheFinishReturnsToTheMenuAndOtherKeysSayTheyAreUnknown) {
  game->flags = flagDownhill;
  pressed(13);
  // Enter ends a race only once flagFinished is set.
  EXPECT_FALSE(game->flags & flagMenu);
  game->flags |= flagFinished;
  pressed(13);
  EXPECT_EQ(game->flags, static_cast<uint32_t>(flagMenu));

  EXPECT_EQ(pressed(104, 0, true), "unknown special key: 104 (\"h\")\n");
  EXPECT_EQ(pressed('x'), "unknown key: 120 (\"x\")\n");
  game->flags = flagDownhill;
  EXPECT_EQ(pressed(22, kCtrl), "");

  // The report goes to the log, which pressed() does not return, so the streams are captured here.
  // The first 29 characters are exactly the heading with its two line breaks.
  testsupport::CapturedStreams streams;
  game->handleKey('r', 0, false);
  EXPECT_EQ(streams.log().substr(0, 29), "\n *** FULL PLAYER REPORT ***\n");
  EXPECT_NE(streams.log().find("Total Number of Players:\t1\n\tdavon KI-Spieler:\t0\n\tdavon LAN-Spieler:\t0\n"
                               " *** END ***\n\n"),
            std::string::npos);
}

}  // namespace
