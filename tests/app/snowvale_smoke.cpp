// Starts the real game binary the way a player does: in a run directory with
// bin/namelist.txt and textures/, with a home of its own, on the display the
// tests run under. Waits for the end of loading, grabs the window from the X
// server, checks the menu over the mountain, then closes the window as a
// window manager would and expects the game to save, say goodbye and exit with 0.
// A second run has its console on a pipe, as "snowvale | tee log" does, and
// starts a slalom with key presses sent to the window.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/day_sky.h"
#include "tests/app/menu_background.h"
#include "tests/support/gl_window.h"
#include "tests/support/temporary_home.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

constexpr char kWindowTitle[] = "OpenGL Snowvale 2005";
constexpr int kWindowX = 350;
constexpr int kWindowY = 50;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
// Generous: the sanitizer build renders in software several times slower.
constexpr seconds kLoadTimeout{120};
constexpr seconds kStepTimeout{30};

// bin/ holds the names of the computer racers, textures/ whatever the build
// has made of them; the game finds both relative to bin/.
class RunDirectory {
 public:
  RunDirectory() {
    fs::create_directories(bin());
    fs::create_directories(folder_.file("textures"));
    fs::copy_file(SNOWVALE_NAMELIST, bin() + "/namelist.txt");
    if (fs::is_directory(SNOWVALE_TEXTURE_DIR)) {
      for (const auto& entry : fs::directory_iterator(SNOWVALE_TEXTURE_DIR))
        fs::copy_file(entry.path(), folder_.file("textures") + "/" + entry.path().filename().string());
    }
  }
  std::string bin() const { return folder_.file("bin"); }

 private:
  testsupport::TemporaryFolder folder_;
};

// Where the game's console goes: standard output alone on a pseudo-terminal,
// as on a console, or standard output and error together into one pipe.
enum class Console { terminal, pipe };

// The game with its console read as it is written.
class GameProcess {
 public:
  GameProcess(const std::string& binary, const std::string& workingDirectory, Console console = Console::terminal) {
    termios raw{};
    cfmakeraw(&raw);  // no newline translation: the bytes as written
    int terminal = -1;
    if (console == Console::terminal) {
      if (openpty(&master_, &terminal, nullptr, &raw, nullptr) != 0) return;
    } else {
      int ends[2];
      if (pipe(ends) != 0) return;
      master_ = ends[0];
      terminal = ends[1];
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(terminal, STDOUT_FILENO);
      if (console == Console::pipe) dup2(terminal, STDERR_FILENO);
      close(terminal);
      close(master_);
      if (chdir(workingDirectory.c_str()) == 0) execl(binary.c_str(), "snowvale", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(terminal);
  }

  ~GameProcess() {
    if (pid_ > 0 && !hasExited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool isStarted() const { return pid_ > 0; }
  const std::string& output() const { return output_; }

  // Reads standard output until it contains text, the output ends or the
  // time is up.
  bool waitForOutput(const std::string& text, seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      if (isOutputClosed_ || Clock::now() > deadline) return false;
      readSome(100);
    }
    return true;
  }

  // The exit status once the process has ended and its output is read, or -1.
  int waitForExit(seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!isOutputClosed_ && Clock::now() < deadline) readSome(100);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        hasExited_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  void readSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      output_.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      isOutputClosed_ = true;  // a pseudo-terminal reports EIO once the game has closed it
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool hasExited_ = false;
  bool isOutputClosed_ = false;
  std::string output_;
};

class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {}
  ~XConnection() {
    if (display_) XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool isOpen() const { return display_ != nullptr; }

  // The mapped top-level window with that title, or 0 when none appears in time.
  Window findWindow(const std::string& title, seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      if (Window window = findMappedTopLevel(title)) return window;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  XWindowAttributes attributes(Window window) {
    XWindowAttributes result{};
    XGetWindowAttributes(display_, window, &result);
    return result;
  }

  // The window's pixels as RGB bytes, row 0 at the top.
  std::vector<uint8_t> grab(Window window, int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return {};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        out[0] = channel(pixel, image->red_mask);
        out[1] = channel(pixel, image->green_mask);
        out[2] = channel(pixel, image->blue_mask);
      }
    }
    XDestroyImage(image);
    return rgb;
  }

  // A key pressed and released in the window, as the X server reports a
  // keyboard; time stamps keep rising so that no release looks like a repeat.
  void tapKey(Window window, KeySym key) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event{};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.time = keyTime_ += 100;
      event.xkey.same_screen = True;
      event.xkey.keycode = XKeysymToKeycode(display_, key);
      XSendEvent(display_, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
      XFlush(display_);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }

  // What a window manager sends when the user closes the window.
  void requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  Window findMappedTopLevel(const std::string& title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) && name) {
        if (title == name && attributes(children[i]).map_state == IsViewable) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
    return found;
  }

  static uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint8_t>(value * 255 / top);
  }

  Display* display_;
  Time keyTime_ = 1000;
};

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

TEST(Snowvale, ShowsTheMenuOverTheMountainAndQuitsThroughSaveWhenTheWindowCloses) {
  RunDirectory run;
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
  RunDirectory run;
  testsupport::TemporaryHome home;
  GameProcess game(SNOWVALE_BINARY, run.bin(), Console::pipe);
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
  x.tapKey(window, XK_Return);
  ASSERT_TRUE(game.waitForOutput("Callback from Menu: OpenGL Snowvale 2005\tIndex: 0\n", kStepTimeout)) << game.output();
  x.tapKey(window, XK_Down);
  x.tapKey(window, XK_Down);
  x.tapKey(window, XK_Return);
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
