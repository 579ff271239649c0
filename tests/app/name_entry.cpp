// A player types into the real game: key events from the X server, turned
// into characters by GLUT. A name with umlauts is stored in the settings; the
// keys of ü, ö and ß are added to the server's keyboard map first, as a German
// keyboard has them. A capital whose Shift is let go first is released as the
// small letter, and must not stay held into the race.
#include "tests/support/temporary_home.h"
#include "tests/app/game_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
// Last: these bring Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/x_display.h"

namespace apptest {
namespace {

using std::chrono::milliseconds;

constexpr char kWindowTitle[] = "OpenGL Snowvale 2005";
// Generous: the sanitizer build renders in software several times slower.
constexpr seconds kLoadTimeout{120};
constexpr seconds kStepTimeout{30};
constexpr milliseconds kHold{120};
constexpr milliseconds kRaceWatch{1500};

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// "Jürgen Größe" in Latin-1.
const std::string kTypedName = "J\xFCrgen Gr\xF6\xDF" "e";

class NameEntry : public ::testing::Test {
 protected:
  // Reads the console while waiting, so that the game never stops at a full terminal.
  void pause(milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) game->readSome(10);
  }

  void tapKey(unsigned long keysym) {
    x.pressKey(window, keysym);
    pause(kHold);
    x.releaseKey(window, keysym);
    pause(kHold);
  }

  void typeText(const std::string& text) {
    for (unsigned char character : text) {
      x.pressCharacter(window, character);
      pause(kHold);
      x.releaseCharacter(window, character);
      pause(kHold);
    }
  }

  // Starts the game in a run directory of its own and finds its window.
  void startGame(Console console) {
    run = std::make_unique<RunDirectory>(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR);
    game = std::make_unique<GameProcess>(SNOWVALE_BINARY, run->bin(), home.path(), console);
    ASSERT_TRUE(game->isStarted());
    ASSERT_TRUE(game->waitForOutput("Fertig!\n\n", kLoadTimeout)) << game->output();
    window = x.findWindow(kWindowTitle, kStepTimeout);
    ASSERT_NE(window, 0u) << "no window titled " << kWindowTitle;
  }

  // Closes the window as a window manager does: the game saves and ends well.
  void closeGame() {
    x.requestClose(window);
    const int status = game->waitForExit(kStepTimeout);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game->output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << game->output();
  }

  XConnection x;
  testsupport::TemporaryFolder home;
  std::unique_ptr<RunDirectory> run;
  std::unique_ptr<GameProcess> game;
  Window window = 0;
};

TEST_F(NameEntry, UmlautsTypedIntoTheNameAreStoredWrittenOut) {
  ASSERT_TRUE(x.isOpen()) << "no X display";
  ASSERT_TRUE(x.addKeys(kTypedName)) << "no spare key codes";
  std::ofstream(home.file("snowvale.cfg")) << "Name=Anna\n";
  startGame(Console::terminal);
  if (HasFatalFailure()) return;

  // "Optionen", "Spieler", then its ninth entry, the name.
  tapKey(XK_Down);
  tapKey(XK_Down);
  tapKey(XK_Return);
  tapKey(XK_Return);
  for (int i = 0; i < 8; ++i) tapKey(XK_Down);
  const size_t opened = game->output().size();
  tapKey(XK_Return);
  ASSERT_TRUE(game->waitForOutput("Callback from Menu: Spieler\tIndex: 8\n*** ACHTUNG! ***", kStepTimeout, opened))
      << game->output();
  for (int i = 0; i < 4; ++i) tapKey(XK_BackSpace);
  typeText(kTypedName);
  const size_t closed = game->output().size();
  tapKey(XK_Return);
  ASSERT_TRUE(game->waitForOutput("Callback from Menu: Spieler\tIndex: 8\n", kStepTimeout, closed)) << game->output();

  closeGame();
  std::ifstream settings(home.file("snowvale.cfg"));
  std::string nameLine;
  for (std::string line; std::getline(settings, line);) {
    if (line.rfind("Name=", 0) == 0) nameLine = line;
  }
  EXPECT_EQ(nameLine, "Name=Juergen Groesse");
}

TEST_F(NameEntry, ACapitalLetGoAfterShiftIsNotHeldInTheRace) {
  ASSERT_TRUE(x.isOpen()) << "no X display";
  // On a pipe: the race's start is written to the log stream.
  startGame(Console::pipe);
  if (HasFatalFailure()) return;

  x.pressCharacter(window, 'X');
  pause(kHold);
  x.releaseKey(window, XK_x);
  pause(kHold);

  // "Neues Spiel", then its third entry, "Slalom".
  tapKey(XK_Return);
  ASSERT_TRUE(game->waitForOutput("Callback from Menu: OpenGL Snowvale 2005\tIndex: 0\n", kStepTimeout))
      << game->output();
  tapKey(XK_Down);
  tapKey(XK_Down);
  tapKey(XK_Return);
  ASSERT_TRUE(game->waitForOutput("Starte Slalom Abfahrt...\n", kStepTimeout)) << game->output();
  const size_t raceStart = game->output().size();
  pause(kRaceWatch);
  // What a race frame prints for a held X, a key of no meaning.
  EXPECT_EQ(countOf(game->output().substr(raceStart), "unknown key: 88"), 0) << game->output().substr(raceStart);

  closeGame();
}

}  // namespace
}  // namespace apptest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
