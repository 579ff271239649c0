/*
 * Walks the menu tree as a player would, by entry index from the root, and checks what each choice
 * does to labels, flags, settings and printed text. Tests start a game, reach a menu with
 * chooseFromTop() and go on from the shown menu with choose(), whose effects come through
 * SlopeWarden::menuCallback(). The local hour, the window size and the exit hook live outside the
 * game object and outlast it, so a test sets what it depends on before using it. The last test
 * draws the root menu and compares the pixels with reference pictures.
 */
#include "platform/localtime.h"
#include "skicore/racers/avatar.h"
#include "skicore/racers/player.h"
#include "skicore/ui/creditsmenu.h"
#include "skicore/ui/menu.h"
#include "skicore/game/slopewarden.h"
#include "skicore/game/windowsize.h"
#include "tests/support/captured_streams.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/ui/menu_picture.h"
#include "tests/skicore/game/menu_game_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using skicoretest::labelsOf;
using MenuTreeTest = skicoretest::MenuGameTest;

// A value that a normal quit does not give, so a test can tell that the hook really ran.
int exitCode = -1;
// Takes the place of ending the process, so the test goes on after the player has chosen to quit.
void recordExit(int code) { exitCode = code; }

using Labels = std::vector<std::string>;

// One wrong letter in a title would also leave its menu without an action.
// Every test ends by destroying the tree, the lobby below two menus included.
TEST_F(MenuTreeTest, TheTreeHoldsEveryMenuWithItsTitleParentAndEntries) {
  SlopeWarden::setMenuForwarder(nullptr);  // only the submenus open
  startGame();
  struct Case {
    // The entries to choose one after another from the root. An empty path is the root itself, and
    // {1, 1, 1} goes through Netzwerkspiel, Teilnehmen and Verbinden to the lobby.
    std::initializer_list<unsigned> path;
    const char* title;
    const char* parent;  // null for the root
    Labels labels;
  };
  const Labels credits(kCreditsLines.begin(), kCreditsLines.end());
  // The blanks at the ends belong to the labels and are compared too. The lobby appears twice
  // below because two paths lead to it.
  const Labels lobby = {"Start ", "Beenden", "Bot erstellen", "Spieltyp: Freestyle", "Uhrzeit: Tag  "};
  const Case cases[] = {
      {{}, "OpenGL Snowvale 2005", nullptr, {"Neues Spiel", "Netzwerkspiel", "Optionen", "Ende"}},
      {{0}, "Neues Spiel", "OpenGL Snowvale 2005", {"Freestyle", "Downhill", "Slalom", "Uhrzeit: ???", "Abbrechen"}},
      {{1}, "Netzwerkspiel", "OpenGL Snowvale 2005", {"Erstellen", "Teilnehmen", "Abbrechen"}},
      {{1, 0}, "Lobby", "Netzwerkspiel", lobby},
      {{1, 1}, "Teilnehmen", "Netzwerkspiel", {"IP-Adresse: 127.0.0.1", "Verbinden", "Abbrechen"}},
      {{1, 1, 1}, "Lobby", "Netzwerkspiel", lobby},
      {{2}, "Optionen", "OpenGL Snowvale 2005", {"Spieler", "Video", "Credits", "Highscore", "Fertig"}},
      {{2, 0},
       "Spieler",
       "Optionen",
       {"Spieler: Carver", "Haarfarbe", "Hautfarbe", "Jacke", "Handschuhe", "Hose", "Schuhe", "Kamera: HeadCam",
        "Name: Spieler", "Fertig"}},  // the first start's name: no configuration file yet
      {{2, 1}, "Video", "Optionen", {"Bildschirm: ???", "Widescreen: ???", "Fertig"}},
      {{2, 2}, "Credits", "Optionen", credits},
      {{2, 3},
       "Highscore",
       "Optionen",
       {"Freestyle: Niemand - 0 SP", "Downhill: Niemand - 3:00.00", "Slalom: Niemand - 3:00.00", "Highscore leeren",
        "Fertig"}},
      {{2, 3, 3}, "Highscore leeren", "Highscore", {"Abbrechen", "OK"}},
      {{3}, "Sicher?", "OpenGL Snowvale 2005", {"Nein", "Ja"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Menu* menu = chooseFromTop(c.path);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTitle(), c.title);
    EXPECT_EQ(labelsOf(*menu), c.labels);
    if (c.parent) {
      ASSERT_NE(menu->getParent(), nullptr);
      EXPECT_EQ(menu->getParent()->getTitle(), c.parent);
    } else {
      EXPECT_EQ(menu->getParent(), nullptr);
    }
  }
  // Both entries open the one lobby the game object keeps.
  EXPECT_EQ(chooseFromTop({1, 0}), game->lobby.get());
  // Compared by address, since two separate lobbies with equal titles and labels would pass the
  // table above.
  EXPECT_EQ(chooseFromTop({1, 1, 1}), game->lobby.get());
}

TEST_F(MenuTreeTest, TheCallbackSaysWhatWasChosenAndWhatItDoesNotKnow) {
  startGame();
  Menu probe;
  probe.setTitle("Probe");
  testsupport::CapturedStreams streams;
  // Called directly with a menu that belongs to no tree. Its title matches none the game knows, so
  // the choice is named first and then reported as unhandled.
  game->menuCallback(&probe, 3);
  EXPECT_EQ(streams.out(),
            "Callback from Menu: Probe\tIndex: 3\n"
            "\n\n  ***  SlopeWarden::menuCallback():  ***\n"
            "FEHLER: unbehandelter Fall!\n\n"
            "Menu:\tProbe\n"
            "Index:\t3\n\n"
            "  ***  ***  ***\n\n");
  streams.clear();
  chooseFromTop({3});
  {
    // A second capture inside the first keeps the output of this one choice apart from that of the
    // way here.
    testsupport::CapturedStreams logged;
    shown()->select(0);
    EXPECT_EQ(logged.out(), "Callback from Menu: Sicher?\tIndex: 0\n");
  }
  EXPECT_EQ(shown(), &game->rootMenu);
}

TEST_F(MenuTreeTest, NewGameShowsTheDaytimeOfTheClockAndCancelReturnsToIt) {
  struct Case {
    int hour;
    const char* label;
    const char* toggled;
  };
  // The hours on both sides of each change: day runs from 6 up to and including 19, so 5 and 20
  // are already night.
  const Case cases[] = {
      {5, "Uhrzeit: Nacht", "Uhrzeit: Tag"},
      {6, "Uhrzeit: Tag", "Uhrzeit: Nacht"},
      {19, "Uhrzeit: Tag", "Uhrzeit: Nacht"},
      {20, "Uhrzeit: Nacht", "Uhrzeit: Tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    // The hour is set before the game starts, because the daytime it shows comes from this clock.
    platform::setTestLocalHour(c.hour);
    startGame();
    const bool isNight = c.hour < 6 || c.hour >= 20;
    chooseFromTop({0});
    EXPECT_EQ(label(3), c.label);
    EXPECT_EQ((game->flags & flagNight) != 0, isNight);
    choose({3});
    EXPECT_EQ(label(3), c.toggled);
    EXPECT_EQ((game->flags & flagNight) != 0, !isNight);
    // The third light is on exactly at night, so it has to change together with the flag.
    EXPECT_EQ(glIsEnabled(GL_LIGHT2) == GL_TRUE, !isNight);
    // Cancelling gives up the toggled daytime as well: flag and light return to what the clock
    // says.
    choose({4});
    EXPECT_EQ(shown(), &game->rootMenu);
    EXPECT_EQ((game->flags & flagNight) != 0, isNight);
    EXPECT_EQ(glIsEnabled(GL_LIGHT2) == GL_TRUE, isNight);
  }
}

TEST_F(MenuTreeTest, EachDisciplineClearsTheOthersAndTheNetworkBit) {
  startGame();
  const std::pair<unsigned, uint32_t> cases[] = {{0, flagFreestyle}, {1, flagDownhill}, {2, flagSlalom}};
  for (const auto& [index, discipline] : cases) {
    // Every discipline and the network bit are set at once, a state that shows whether the choice
    // clears the rest or merely adds its own bit.
    game->flags = flagMenu | flagFreestyle | flagDownhill | flagSlalom | flagNetwork;
    chooseFromTop({0, index});
    EXPECT_EQ(game->flags & (flagFreestyle | flagDownhill | flagSlalom | flagNetwork), discipline) << index;
  }
}

// The same entry is chosen twice: the first time opens the editing with the current name, the
// second stores what was typed. The limit of 30 characters, the default for an empty name and the
// ? for a tab are checked on the stored name.
TEST_F(MenuTreeTest, TheNameEntryOpensTypesAndStores) {
  startGame();
  struct Case {
    const char* what;
    std::string typed;
    std::string name;
    bool isDirty;
  };
  const Case cases[] = {
      {"unchanged", "Player", "Player", false},
      {"empty", "", "Spieler", true},
      {"too long", std::string(40, 'n'), std::string(30, 'n'), true},
      {"a tab", "An\tna", "An?na", true},
  };
  const std::string configFile = home.path() + "/snowvale.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed for each case, so that a file found later can only have been written by this case.
    std::filesystem::remove(configFile);
    {
      testsupport::CapturedStreams quiet;
      game->players[0]->setName("Player");
    }
    chooseFromTop({2, 0});
    EXPECT_TRUE(game->flags & flagPreview);
    // Cleared after the menu is open, so that only the editing itself can set it again.
    game->configDirty = false;
    {
      testsupport::CapturedStreams streams;
      shown()->select(8);
      EXPECT_EQ(streams.out(),
                "Callback from Menu: Spieler\tIndex: 8\n"
                "*** ACHTUNG! ***\nFolgende Buchstaben koennen im Debug-Modus nicht benutzt werden:\n\tI, M, Q, W\n");
    }
    ASSERT_EQ(game->editedEntry, shown()->getEntry(8));
    EXPECT_EQ(game->editPrompt, "Name: ");
    EXPECT_EQ(game->editBackup, "Player");
    EXPECT_EQ(game->editText, "Player");
    // The underscore is the cursor. It is part of the label only, not of editText.
    EXPECT_EQ(label(8), "Name: Player_");

    // Replaces the text directly instead of sending keys, so that tabs and overlong texts reach
    // the storing step as they are.
    game->editText = c.typed;
    choose({8});
    EXPECT_EQ(game->players[0]->getName(), c.name);
    EXPECT_EQ(label(8), "Name: " + c.name);
    EXPECT_EQ(game->editedEntry, nullptr);
    EXPECT_EQ(game->editText, "");
    EXPECT_EQ(game->editPrompt, "");
    EXPECT_EQ(game->editBackup, "");
    // A changed name is saved at once.
    EXPECT_EQ(std::filesystem::exists(configFile), c.isDirty);
    // Saving clears the mark again, so it is false in both cases and only the file tells a changed
    // name from an unchanged one.
    EXPECT_FALSE(game->configDirty);

    choose({9});
    EXPECT_FALSE(game->flags & flagPreview);
    EXPECT_EQ(shown()->getTitle(), "Optionen");
  }
}

// Written out, an umlaut takes two of the name's 30 characters.
TEST_F(MenuTreeTest, TypedUmlautsCountAsTheirWrittenOutLettersTowardsTheNameLimit) {
  startGame();
  chooseFromTop({2, 0, 8});
  ASSERT_EQ(game->editedEntry, shown()->getEntry(8));
  {
    testsupport::CapturedStreams quiet;
    // The length is taken once at the start, because each Backspace shortens the text while the
    // loop runs.
    for (size_t n = game->editText.size(); n > 0; --n) game->handleKey(8, 0, false);  // Backspace
    // 0xC4 is the capital A umlaut in Latin-1. Twenty of them are written out as 40 characters.
    for (int i = 0; i < 20; ++i) game->handleKey(0xC4, 0, false);
  }
  std::string typed;
  for (int i = 0; i < 20; ++i) typed += "Ae";
  // All 40 characters are shown while typing. The cut to 30, which leaves 15 umlauts, comes only
  // when the name is stored.
  EXPECT_EQ(label(8), "Name: " + typed + "_");
  choose({8});
  EXPECT_EQ(game->players[0]->getName(), typed.substr(0, 30));
  EXPECT_EQ(label(8), "Name: " + typed.substr(0, 30));
}

TEST_F(MenuTreeTest, TheServerAddressEntryStoresTheDefaultForAnEmptyText) {
  startGame();
  struct Case {
    const char* what;
    std::string before;
    std::string typed;
    std::string stored;
    bool isDirty;
  };
  // An empty text counts as a change even though the default put in its place equals the address
  // before. The overlong text loses its last five characters and keeps 15, the length of the
  // longest dotted address.
  const Case cases[] = {
      {"empty", "127.0.0.1", "", "127.0.0.1", true},
      {"too long", "127.0.0.1", "192.168.100.200:2143", "192.168.100.200", true},
      {"unchanged", "10.0.0.7", "10.0.0.7", "10.0.0.7", false},
  };
  const std::string configFile = home.path() + "/snowvale.cfg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(configFile);
    // Set before the menu is opened, since the entry shows and edits the address stored in the
    // game.
    game->serverAddress = c.before;
    chooseFromTop({1, 1});
    game->configDirty = false;
    choose({0});
    EXPECT_EQ(label(0), "IP-Adresse: " + c.before + "_");
    game->editText = c.typed;
    choose({0});
    EXPECT_EQ(game->serverAddress, c.stored);
    EXPECT_EQ(label(0), "IP-Adresse: " + c.stored);
    EXPECT_EQ(game->editedEntry, nullptr);
    // A changed address is saved at once.
    EXPECT_EQ(std::filesystem::exists(configFile), c.isDirty);
    EXPECT_FALSE(game->configDirty);
  }
}

TEST_F(MenuTreeTest, TheFigureAndColourEntriesChangeTheLocalRacer) {
  startGame();
  chooseFromTop({2, 0});
  game->configDirty = false;
  choose({0});
  EXPECT_EQ(game->players[0]->getAvatar().getType(), kBoarderFigure);
  EXPECT_EQ(label(0), "Spieler: Boarder");
  EXPECT_TRUE(game->configDirty);
  // There are two figures, so a second choice leads back to the first.
  choose({0});
  EXPECT_EQ(label(0), "Spieler: Carver");

  // Entries 1 to 6 are the colours, from hair to shoes. Each choice has to mark the configuration
  // as changed.
  for (unsigned index = 1; index <= 6; ++index) {
    game->configDirty = false;
    choose({index});
    EXPECT_TRUE(game->configDirty) << index;
  }
}

TEST_F(MenuTreeTest, TheCameraEntryStepsOnFromTheModeOfTheConfiguration) {
  startGame();
  // The tree is built with HeadCam in this label. Another mode is set beforehand, so the label is
  // right only if opening the menu reads the game's mode.
  game->setCameraMode(4);
  chooseFromTop({2, 0});
  EXPECT_EQ(label(7), "Kamera: HeliCam");
  const std::pair<const char*, Vector3> steps[] = {
      {"Kamera: EyeCam", {0, 1.5f, 5}}, {"Kamera: HeadCam", {0, 3, 10}}, {"Kamera: HeliCam", {0, 6, 20}}};
  // From HeliCam the steps wrap round to EyeCam and end at HeliCam again, with the offset doubling
  // in height and distance each time.
  for (const auto& [text, offset] : steps) {
    game->configDirty = false;
    choose({7});
    EXPECT_EQ(label(7), text);
    EXPECT_EQ(game->cameraOffset, offset) << text;
    EXPECT_TRUE(game->configDirty);
  }
}

TEST_F(MenuTreeTest, TheVideoEntriesStoreTheNextSizeForTheNextStart) {
  startGame();
  struct Step {
    unsigned entry;
    windowsize::WindowSize size;
    const char* screen;
    const char* widescreen;
    bool isDirty;
  };
  struct Case {
    windowsize::WindowSize start;
    const char* screen;
    const char* widescreen;
    std::vector<Step> steps;
  };
  // In the first case the size entry steps from high round to low, 800x600, and the widescreen
  // entry turns that into 960x600. The next size, 1280x800, stays wide, and the last step gives
  // its narrow partner, 1024x768. A size outside the list has no wide partner: that entry changes
  // nothing, while the size entry goes to the lowest.
  const Case cases[] = {
      {{1280, 1024},
       "Bildschirm: Hoch (1280x1024)",
       "Widescreen: Nein",
       {{0, {800, 600}, "Bildschirm: Niedrig (800x600)", "Widescreen: Nein", true},
        {1, {960, 600}, "Bildschirm: Niedrig (960x600)", "Widescreen: ja", true},
        {0, {1280, 800}, "Bildschirm: Mittel (1280x800)", "Widescreen: ja", true},
        {1, {1024, 768}, "Bildschirm: Mittel (1024x768)", "Widescreen: nein", true}}},
      {{1280, 1024},
       "Bildschirm: Hoch (1280x1024)",
       "Widescreen: Nein",
       {{1, {1680, 1050}, "Bildschirm: Hoch (1680x1050)", "Widescreen: ja", true}}},
      {{1000, 700},
       "Bildschirm: Eigene (1000x700)",
       "Widescreen: n/a",
       {{1, {1000, 700}, "Bildschirm: Eigene (1000x700)", "Widescreen: n/a", false},
        {0, {800, 600}, "Bildschirm: Niedrig (800x600)", "Widescreen: n/a", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // One game serves all the cases, so the size is set before the menu opens and takes its labels
    // from it.
    windowsize::setWindowSize(c.start.width, c.start.height);
    chooseFromTop({2, 1});
    EXPECT_EQ(label(0), c.screen);
    EXPECT_EQ(label(1), c.widescreen);
    for (const Step& step : c.steps) {
      game->configDirty = false;
      choose({step.entry});
      int width = 0;
      int height = 0;
      // Read back from the stored setting, as the label alone could change without it.
      windowsize::getWindowSize(width, height);
      EXPECT_EQ(width, step.size.width) << step.screen;
      EXPECT_EQ(height, step.size.height) << step.screen;
      EXPECT_EQ(label(0), step.screen);
      EXPECT_EQ(label(1), step.widescreen);
      EXPECT_EQ(game->configDirty, step.isDirty) << step.screen;
    }
  }
  choose({2});
  EXPECT_EQ(shown()->getTitle(), "Optionen");
  // The size is not part of the game object, so it is put back for whatever runs next.
  windowsize::setWindowSize(800, 600);
}

TEST_F(MenuTreeTest, ClearingTheRecordsNeedsOkAndEitherWayShowsTheLines) {
  startGame();
  // The times are in seconds and shown as minutes, seconds and hundredths: 65.5 becomes 1:05.50,
  // with a zero before a single digit.
  game->freestyleRecord = {1250.0, "Anna"};
  game->downhillRecord = {65.5, "Bert"};
  game->slalomRecord = {70.25, "Anna"};
  chooseFromTop({2, 3});
  EXPECT_EQ(labelsOf(*shown()), (Labels{"Freestyle: Anna - 1250 SP", "Downhill: Bert - 1:05.50",
                                        "Slalom: Anna - 1:10.25", "Highscore leeren", "Fertig"}));

  // Changed while the menu is open, so the old line is out of date. Cancelling the question must
  // show 0:09.50, which proves that the lines are written anew on the way back.
  game->slalomRecord = {9.5, "Bert"};
  game->configDirty = false;
  choose({3, 0});
  EXPECT_EQ(shown()->getTitle(), "Highscore");
  EXPECT_EQ(label(2), "Slalom: Bert - 0:09.50");
  EXPECT_EQ(game->freestyleRecord.value, 1250.0);
  EXPECT_FALSE(game->configDirty);

  // Removed before OK is chosen, so that its presence afterwards proves that clearing the records
  // saved them.
  std::filesystem::remove(home.path() + "/snowvale.cfg");
  choose({3, 1});
  EXPECT_EQ(shown()->getTitle(), "Highscore");
  EXPECT_EQ(labelsOf(*shown()), (Labels{"Freestyle: Niemand - 0 SP", "Downhill: Niemand - 3:00.00",
                                        "Slalom: Niemand - 3:00.00", "Highscore leeren", "Fertig"}));
  EXPECT_EQ(game->downhillRecord.holder, "Niemand");
  // Cleared records are saved at once.
  EXPECT_TRUE(std::filesystem::exists(home.path() + "/snowvale.cfg"));
  EXPECT_FALSE(game->configDirty);

  choose({4, 2, 0});  // back, then the credits, and any line returns
  EXPECT_EQ(shown()->getTitle(), "Optionen");
  choose({4});
  EXPECT_EQ(shown(), &game->rootMenu);
}

TEST_F(MenuTreeTest, YesSavesAndQuitsWithExitCodeZero) {
  startGame();
  // In place before Yes can be chosen, because without the hook that choice would end the test
  // program.
  SlopeWarden::setExitHook(recordExit);
  exitCode = -1;
  chooseFromTop({3});
  // Opened only after the question is showing, so that the output holds nothing but the choice of
  // Yes.
  testsupport::CapturedStreams streams;
  shown()->select(1);
  EXPECT_EQ(streams.out(),
            "Callback from Menu: Sicher?\tIndex: 1\n\n\nSpeichere Einstellungen und beende...\nFertig! Ciao!\n");
  EXPECT_EQ(exitCode, 0);
  SlopeWarden::setExitHook(nullptr);
}

// The game's projection (45 degrees, near 1, far 200) over the whole window.
void useGameProjection() {
  glViewport(0, 0, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(testsupport::kGlWindowWidth) / testsupport::kGlWindowHeight, 1.0, 200.0);
  // The modelview matrix is left as the current one, so that drawing afterwards does not change
  // the projection.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST_F(MenuTreeTest, TheMainMenuPictureStandsOverTheMountainByDayAndByNight) {
  struct Case {
    int hour;
    const char* picture;
    Color title;
  };
  const Case cases[] = {
      {12, "main_menu_day", Color(0.0f, 0.0f, 1.0f)},
      {23, "main_menu_night", Color(0.0f, 1.0f, 0.8f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Daytime decides both the scene and the title's colour, so the hour has to be set before this
    // case's game starts.
    platform::setTestLocalHour(c.hour);
    startGame();
    useGameProjection();
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame(20);
    const std::vector<uint8_t> rgb = testsupport::readFramebuffer();
    // Saved before the comparison, so that the picture is there to look at when it does not match.
    testsupport::saveArtefactPng(c.picture, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight, rgb);
    EXPECT_TRUE(
        testsupport::matchesReferencePicture(c.picture, testsupport::kGlWindowWidth, testsupport::kGlWindowHeight, rgb));
    // The title's strokes, within the line of the title, are the title colour.
    const skicoretest::Band title = skicoretest::lineAt(rgb, 0.9f, c.title, -0.8f, 0.8f);
    // A lower limit rather than an exact count, which leaves room for small differences in how the
    // strokes are drawn.
    EXPECT_GT(title.inColour, 100);
    // The entries are not.
    const skicoretest::Band entries = skicoretest::bandBetween(rgb, 0.0f, 0.7f, c.title, -1.4f, 0.0f);
    // The title's colour must not appear among the entries, which shows that the count above comes
    // from the title alone.
    EXPECT_EQ(entries.inColour, 0);
    glDisable(GL_DEPTH_TEST);
    testsupport::CapturedStreams quiet;
    // Destroyed while the capture is still open, so that nothing it prints gets out, and before
    // the next case starts its own game.
    game.reset();
  }
}

}  // namespace
