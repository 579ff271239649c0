// game_race: the real game's frames in a downhill race with Up held, as a
// player races: the game binary in a run directory of its own under Xvfb,
// "Neues Spiel", "Downhill" chosen by keys, its renderer as it sets it
// itself (no threads unless LP_NUM_THREADS says otherwise). A counter
// preloaded into the game tells when each 50th frame was shown and at what
// processor time of all its threads; the ten seconds from two seconds after
// the race starts count. Given two games, they race in turn, this then base,
// RUNS times, and the medians of both and their ratios are printed.
//
// usage: bench_game_race RUNS GAME [BASE_GAME]
#include "skicore/game/windowsize.h"
#include "tests/app/game_process.h"
#include "tests/support/temporary_home.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
// Last: Xlib's macros.
#include <X11/keysym.h>

#include "tests/app/x_display.h"

namespace {

using apptest::Clock;
using std::chrono::seconds;

constexpr seconds kLoadTimeout{120};
constexpr seconds kSettle{2};  // after the countdown: the racer gets under way
constexpr seconds kTimed{10};

struct Sample {
  double frames = 0.0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;
};

struct Figures {
  double framesPerSecond = 0.0;
  double msPerFrame = 0.0;
  double cpuMsPerFrame = 0.0;
};

// The counter's last line in output from position from on.
bool lastSample(const std::string& output, size_t from, Sample& sample) {
  const size_t at = output.rfind("swap-counter: ");
  if (at == std::string::npos || at < from) return false;
  unsigned long frames = 0;
  if (std::sscanf(output.c_str() + at, "swap-counter: %lu frames at %lf s, processor %lf s", &frames,
                  &sample.wallSeconds, &sample.cpuSeconds) != 3)
    return false;
  sample.frames = static_cast<double>(frames);
  return true;
}

void pump(apptest::GameProcess& game, std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) game.readSome(5);
}

void press(apptest::XConnection& x, apptest::GameProcess& game, Window window, unsigned long key) {
  x.pressKey(window, key);
  pump(game, std::chrono::milliseconds(150));
  x.releaseKey(window, key);
  pump(game, std::chrono::milliseconds(150));
}

// False, with the game's console, where it did not get there.
bool race(const std::string& binary, Figures& figures) {
  apptest::RunDirectory run(SNOWVALE_NAMELIST, SNOWVALE_TEXTURE_DIR);
  testsupport::TemporaryFolder home;
  apptest::GameProcess game(binary, run.bin(), home.path(), apptest::Console::terminalWithErrors);
  apptest::XConnection x;
  const auto fail = [&game](const char* step) {
    std::fprintf(stderr, "game_race: %s\n%s\n", step, game.output().c_str());
    return false;
  };
  if (!game.waitForOutput("Fertig!\n\n", kLoadTimeout)) return fail("the game did not load");
  const Window window = x.findWindow(windowsize::kWindowTitle, kLoadTimeout);
  if (window == 0) return fail("no window");
  const size_t menu = game.output().size();
  for (unsigned long key : {XK_Return, XK_Down, XK_Return}) press(x, game, window, key);
  x.pressKey(window, XK_Up);
  if (!game.waitForOutput("Spieler was restarted.", kLoadTimeout, menu)) return fail("no race began");
  pump(game, kSettle);
  Sample first, last;
  const bool isSampled = lastSample(game.output(), menu, first);
  pump(game, kTimed);
  x.releaseKey(window, XK_Up);
  game.kill();
  if (!isSampled || !lastSample(game.output(), menu, last) || last.frames <= first.frames)
    return fail("no frames counted");
  const double frames = last.frames - first.frames;
  figures.framesPerSecond = frames / (last.wallSeconds - first.wallSeconds);
  figures.msPerFrame = 1000.0 / figures.framesPerSecond;
  figures.cpuMsPerFrame = (last.cpuSeconds - first.cpuSeconds) * 1000.0 / frames;
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS GAME [BASE_GAME]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  // The games start in run directories of their own.
  std::vector<std::string> games;
  for (int i = 2; i < argc; ++i) games.push_back(std::filesystem::absolute(argv[i]).string());
  const char* const names[] = {"this", "base"};
  setenv("LD_PRELOAD", SWAP_COUNTER, 1);
  std::vector<std::vector<Figures>> all(games.size());
  for (int r = 1; r <= runs; ++r) {
    for (size_t g = 0; g < games.size() && g < 2; ++g) {
      Figures figures;
      if (!race(games[g], figures)) {
        std::fprintf(stderr, "game_race: %s did not race (%s)\n", names[g], games[g].c_str());
        return 1;
      }
      std::fprintf(stderr, "run %d of %d, %s: %.1f frames a second, processor %.2f ms a frame\n", r, runs, names[g],
                   figures.framesPerSecond, figures.cpuMsPerFrame);
      all[g].push_back(figures);
    }
  }
  std::printf("%-9s %14s %12s %12s\n", "build", "frames_per_s", "ms_per_frame", "cpu_ms");
  std::vector<Figures> medians;
  for (size_t g = 0; g < all.size(); ++g) {
    std::vector<double> fps, ms, cpu;
    for (const Figures& f : all[g]) {
      fps.push_back(f.framesPerSecond);
      ms.push_back(f.msPerFrame);
      cpu.push_back(f.cpuMsPerFrame);
    }
    medians.push_back({median(fps), median(ms), median(cpu)});
    std::printf("%-9s %14.1f %12.2f %12.2f\n", names[g], medians[g].framesPerSecond, medians[g].msPerFrame,
                medians[g].cpuMsPerFrame);
  }
  // How many times faster this build is, by each figure.
  if (medians.size() == 2)
    std::printf("%-9s %14.2f %12.2f %12.2f\n", "faster x", medians[0].framesPerSecond / medians[1].framesPerSecond,
                medians[1].msPerFrame / medians[0].msPerFrame, medians[1].cpuMsPerFrame / medians[0].cpuMsPerFrame);
  return 0;
}
