// Starts the real game binary the way a player does: in a run directory with
// bin/namelist.txt and textures/, with a home of its own, on the display the
// tests run under. Waits for the end of loading, grabs the window from the X
// server, checks the menu over the mountain, then closes the window as a
// window manager would and expects the game to save, say goodbye and exit with 0.
// A second run has its console on a pipe, as "snowvale | tee log" does, and
// starts a slalom with key presses sent to the window.
#include "skicore/game/windowsize.h"
#include "tests/support/gl_window.h"
#include "tests/support/temporary_home.h"
#include "tests/app/day_sky.h"
#include "tests/app/game_process.h"
#include "tests/app/menu_background.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
// Last: it brings Xlib's macros.
#include "tests/app/x_display.h"
#include <X11/keysym.h>

namespace {

using apptest::Clock;
using apptest::Console;
using apptest::GameProcess;
using apptest::RunDirectory;
using apptest::XConnection;
using std::chrono::seconds;

using windowsize::kWindowTitle;
constexpr int kWindowX = 350;
constexpr int kWindowY = 50;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
// Generous: the sanitizer build renders in software several times slower.
constexpr seconds kLoadTimeout{120};
constexpr seconds kStepTimeout{30};

// The mountain under the sky of whichever daytime the game found on the
// local clock, and the black FPS text in the sky.
bool showsMenuBackground(const std::vector<uint8_t>& picture) {
  using menubackground::Sky;
  bool showsMountain = false;
  for (Sky sky : {Sky::day, Sky::night}) {
    if (menubackground::showsMountainUnderSky(menubackground::countPixels(picture, kWindowWidth, kWindowHeight, sky)))
      showsMountain = true;
  }
  int blackInText = 0;
  for (int y = daysky::kFpsTextArea.top; y < daysky::kFpsTextArea.bottom; ++y) {
    for (int x = daysky::kFpsTextArea.left; x < daysky::kFpsTextArea.right; ++x) {
      const uint8_t* p = &picture[(static_cast<size_t>(y) * kWindowWidth + x) * 3];
      if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++blackInText;
    }
  }
  return showsMountain && blackInText > 20;
}

// Mesa's software renderer names its threads "llvmpipe-<n>".
int countRendererThreads(pid_t pid) {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("llvmpipe", 0) == 0) ++count;
  }
  return count;
}

TEST(Snowvale, ShowsTheMenuOverTheMountainAndQuitsThroughSaveWhenTheWindowCloses) {
  // The game's own choice of renderer threads, not one of whoever runs the test.
  unsetenv("LP_NUM_THREADS");
  RunDirectory run(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR);
  testsupport::TemporaryHome home;
  GameProcess game(SNOWVALE_BINARY, run.bin());
  ASSERT_TRUE(game.isStarted());
  ASSERT_TRUE(game.waitForOutput("Fertig!\n\n", kLoadTimeout)) << game.output();
  const std::string loading =
      "Lade...\n\tObjekte...\n\tSlopeWarden:\n\t\tlade Spieler...\n\tEinstellungen...\n\tKamera...\n"
      "\tLichter & Nebel...\n\t\tlade Matterhorn...\n\t\tlade Partikel Emitter...\n";
  EXPECT_EQ(game.output().rfind(loading, 0), 0u) << game.output();

  XConnection x;
  ASSERT_TRUE(x.isOpen()) << "no X display";
  const Window window = x.findWindow(kWindowTitle, kStepTimeout);
  ASSERT_NE(window, 0u) << "no window titled " << kWindowTitle;
  const XWindowAttributes geometry = x.attributes(window);
  EXPECT_EQ(geometry.x, kWindowX);
  EXPECT_EQ(geometry.y, kWindowY);
  ASSERT_EQ(geometry.width, kWindowWidth);
  ASSERT_EQ(geometry.height, kWindowHeight);

  // Past the first FPS window, so that the picture shows a frame count; the
  // first frames may still be on their way, so grab until the menu is there.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  std::vector<uint8_t> picture;
  bool isMenuShown = false;
  const auto deadline = Clock::now() + kStepTimeout;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    picture = x.grab(window, kWindowWidth, kWindowHeight);
    ASSERT_FALSE(picture.empty());
    isMenuShown = showsMenuBackground(picture);
  } while (!isMenuShown && Clock::now() < deadline);
  std::cout << "picture: " << testsupport::saveArtefactPng("snowvale_start", kWindowWidth, kWindowHeight, picture)
            << "\n";
  EXPECT_TRUE(isMenuShown) << "no mountain under a day or night sky, or no FPS text";
  // Its threads freed fences under the game's feet.
  EXPECT_EQ(countRendererThreads(game.pid()), 0) << "the software renderer draws beside the game's thread";

  x.requestClose(window);
  const int status = game.waitForExit(kStepTimeout);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.output();
  const std::string goodbye = "\n\nSpeichere Einstellungen und beende...\nFertig! Ciao!\n";
  const std::string& output = game.output();
  ASSERT_GE(output.size(), goodbye.size()) << output;
  EXPECT_EQ(output.substr(output.size() - goodbye.size()), goodbye) << output;
  EXPECT_EQ(output.find(goodbye), output.size() - goodbye.size()) << "said goodbye twice:\n" << output;
}

// A key pressed and released in the window, held long enough for a frame.
void tapKey(XConnection& x, Window window, unsigned long key) {
  x.pressKey(window, key);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  x.releaseKey(window, key);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Lines "Neues Gate auf (x/y/z)" with three numbers, whole and in one piece.
int countGateLines(const std::string& output) {
  const std::string text = "Neues Gate auf (";
  int count = 0;
  for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
    const char* p = output.c_str() + at + text.size();
    bool isWhole = true;
    for (char separator : {'/', '/', ')'}) {
      char* end = nullptr;
      std::strtof(p, &end);
      isWhole = isWhole && end != p && *end == separator;
      p = isWhole ? end + 1 : p;
    }
    if (isWhole && *p == '\n') ++count;
  }
  return count;
}

// Before the lines of the console were flushed, a pipe saw nothing until the
// game ended, and standard output came after the error lines written later.
TEST(Snowvale, ThroughAPipeEveryLineArrivesWhileItRunsInTheOrderWritten) {
  RunDirectory run(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR);
  testsupport::TemporaryHome home;
  GameProcess game(SNOWVALE_BINARY, run.bin(), "", Console::pipe);
  ASSERT_TRUE(game.isStarted());
  ASSERT_TRUE(game.waitForOutput("Fertig!\n\n", kLoadTimeout)) << "nothing arrived while loading:\n" << game.output();
  // The missing configuration is reported on the error stream while the game
  // object is made, between two lines of standard output.
  const std::string start = "Lade...\n\tObjekte...\n\tSlopeWarden:\n\t\tlade Spieler...\nFehler: kann die Datei \"";
  EXPECT_EQ(game.output().rfind(start, 0), 0u) << game.output();

  XConnection x;
  ASSERT_TRUE(x.isOpen()) << "no X display";
  const Window window = x.findWindow(kWindowTitle, kStepTimeout);
  ASSERT_NE(window, 0u) << "no window titled " << kWindowTitle;
  // "Neues Spiel", then its third entry, "Slalom".
  tapKey(x, window, XK_Return);
  ASSERT_TRUE(game.waitForOutput("Callback from Menu: OpenGL Snowvale 2005\tIndex: 0\n", kStepTimeout)) << game.output();
  tapKey(x, window, XK_Down);
  tapKey(x, window, XK_Down);
  tapKey(x, window, XK_Return);
  ASSERT_TRUE(game.waitForOutput("Callback from Menu: Neues Spiel\tIndex: 2\n", kStepTimeout)) << game.output();
  ASSERT_TRUE(game.waitForOutput("Starte Slalom Abfahrt...\n", kStepTimeout)) << game.output();

  // Each gate's line is written by both streams: its text and line end on the
  // log stream, its position on standard output between them.
  const std::string output = game.output();
  EXPECT_EQ(countGateLines(output), 5) << output;

  x.requestClose(window);
  const int status = game.waitForExit(kStepTimeout);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << game.output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.output();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
