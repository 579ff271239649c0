// race_frame: the wall time of each frame of a downhill race (after glFinish,
// the swap included), the visible cells, the start-up time to the main menu
// and the peak resident memory, with the pictures of three fixed frames; then
// what each kind of object of the last frame costs drawn alone. Run under
// Xvfb with the renderer's threads that LP_NUM_THREADS gives, by default none,
// as in the game; `make bench-frame` runs it and sets two builds side by side.
#include "platform/clock.h"
#include "platform/memory.h"
#include "tests/support/gl_window.h"
#include "tests/support/race_scenario.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Nearest rank: the smallest value with at least the share p of all values at
// or below it.
template <typename T>
T percentile(std::vector<T> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p * values.size()));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// Adds up the wall and processor time of the parts of a frame that count.
class FrameStopwatch {
 public:
  void start() {
    wallStart = Clock::now();
    cpuStart = platform::processCpuSeconds();
  }
  void stop() {
    frameWallMs += millisecondsBetween(wallStart, Clock::now());
    totalCpuMs += (platform::processCpuSeconds() - cpuStart) * 1000.0;
  }
  double takeFrameWallMs() {
    const double ms = frameWallMs;
    frameWallMs = 0.0;
    return ms;
  }
  double getTotalCpuMs() const { return totalCpuMs; }

 private:
  Clock::time_point wallStart;
  double cpuStart = 0.0;
  double frameWallMs = 0.0;
  double totalCpuMs = 0.0;
};

// Each kind of object is drawn this many times, each drawing finished; the
// median counts.
constexpr int kPartDrawings = 100;

struct PartCost {
  const char* kind;
  double wallMs = 0.0;
  double cpuMs = 0.0;  // all threads
};

struct Measurements {
  double startUpSeconds = 0.0;
  double cpuMsPerFrame = 0.0;  // all threads, the renderer's included
  std::vector<double> frameMs;
  std::vector<unsigned> visibleCells;
  std::vector<std::string> pictures;
  std::vector<PartCost> parts;
};

// Drawn alone, a kind of object also pays for the pixels that the others
// would have hidden, and for the frame's clear, which is timed alone first.
std::vector<PartCost> measureParts(racebench::RaceScenario& scenario) {
  using Part = racebench::RaceScenario::Part;
  const std::pair<Part, const char*> parts[] = {{Part::nothing, "the clear alone"},
                                                {Part::terrain, "terrain"},
                                                {Part::obstacles, "obstacles"},
                                                {Part::snow, "snow"},
                                                {Part::racers, "racers"},
                                                {Part::headUpDisplay, "head-up display"}};
  std::vector<PartCost> costs;
  for (const auto& [part, kind] : parts) {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    for (int i = 0; i < kPartDrawings; ++i) {
      FrameStopwatch stopwatch;
      stopwatch.start();
      scenario.drawPart(part);
      glFinish();
      stopwatch.stop();
      wallMs.push_back(stopwatch.takeFrameWallMs());
      cpuMs.push_back(stopwatch.getTotalCpuMs());
    }
    costs.push_back({kind, percentile(wallMs, 0.5), percentile(cpuMs, 0.5)});
  }
  return costs;
}

void report(const Measurements& m) {
  const double medianMs = percentile(m.frameMs, 0.5);
  const double p95Ms = percentile(m.frameMs, 0.95);
  const double worstMs = *std::max_element(m.frameMs.begin(), m.frameMs.end());
  const unsigned medianCells = percentile(m.visibleCells, 0.5);
  const unsigned mostCells = *std::max_element(m.visibleCells.begin(), m.visibleCells.end());
  const double rssMb = platform::peakResidentBytes() / (1024.0 * 1024.0);
  std::printf("race_frame: %d race frames of %d ms, %d x %d window, %s\n", racebench::kRaceFrames,
              racebench::kFrameMs, racebench::kWindowWidth, racebench::kWindowHeight,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("  frame time: median %.2f ms, p95 %.2f ms, worst %.2f ms\n", medianMs, p95Ms, worstMs);
  std::printf("  processor time per frame, all threads: %.2f ms\n", m.cpuMsPerFrame);
  std::printf("  visible cells: median %u, most %u\n", medianCells, mostCells);
  std::printf("  start-up to the main menu: %.3f s\n", m.startUpSeconds);
  std::printf("  peak RSS: %.1f MB\n", rssMb);
  std::printf("  each kind of object of the last frame alone, median of %d drawings:\n", kPartDrawings);
  for (const PartCost& part : m.parts)
    std::printf("    %-16s %6.2f ms, processor %6.2f ms\n", part.kind, part.wallMs, part.cpuMs);
  for (const std::string& picture : m.pictures) std::printf("  picture: %s\n", picture.c_str());
  // One line for scripts that compare builds.
  std::printf("RESULT median_ms=%.3f p95_ms=%.3f cpu_ms=%.3f startup_s=%.3f rss_mb=%.1f cells=%u\n", medianMs,
              p95Ms, m.cpuMsPerFrame, m.startUpSeconds, rssMb, medianCells);
}

}  // namespace

int main() {
  const Clock::time_point programStart = Clock::now();
  // As the game does: the driver's own threads write into freed memory.
  setenv("LP_NUM_THREADS", "0", 0);
  Measurements m;
  {
    testsupport::openGlWindow();
    racebench::RaceScenario scenario(SNOWVALE_RUN_DIR);
    scenario.loadGame();
    scenario.drawFrame();
    glFinish();
    m.startUpSeconds = millisecondsBetween(programStart, Clock::now()) / 1000.0;
    scenario.swapBuffers();

    scenario.startDownhill();
    FrameStopwatch stopwatch;
    for (int frame = 1; frame <= racebench::kRaceFrames; ++frame) {
      stopwatch.start();
      scenario.drawRaceFrame();
      glFinish();
      stopwatch.stop();
      // Reading the picture back and saving it is no part of the frame.
      if (racebench::isPictureFrame(frame))
        m.pictures.push_back(testsupport::saveArtefactPng("race_frame_" + std::to_string(frame),
                                                          racebench::kWindowWidth, racebench::kWindowHeight,
                                                          testsupport::readFramebuffer()));
      stopwatch.start();
      scenario.swapBuffers();
      glFinish();
      stopwatch.stop();
      m.frameMs.push_back(stopwatch.takeFrameWallMs());
      m.visibleCells.push_back(scenario.visibleCellCount());
    }
    m.cpuMsPerFrame = stopwatch.getTotalCpuMs() / racebench::kRaceFrames;
    m.parts = measureParts(scenario);
  }
  report(m);
  // Tearing Mesa's llvmpipe down at exit crashes; nothing is left to clean up.
  std::fflush(nullptr);
  std::quick_exit(0);
}
