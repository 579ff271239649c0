/*
 * Holds the one stored window size and translates between it and the menu's size classes through a
 * table. setWindowSize only records a size, while applyScreenMode only asks GLUT for one, so the
 * stored size stays old until setWindowSize is called.
 */
#include "skicore/game/windowsize.h"

#include <GL/glut.h>

namespace windowsize {
namespace {

constexpr int kLargestWindowSide = 16384;

struct ScreenMode {
  WindowSize size;
  int sizeClass;
  bool isWidescreen;
};

// The window sizes the options menu offers.
constexpr ScreenMode kScreenModes[] = {
    {{800, 600}, 1, false},   {{960, 600}, 1, true},    {{1024, 768}, 2, false},
    {{1280, 800}, 2, true},   {{1280, 1024}, 4, false}, {{1680, 1050}, 4, true},
};

WindowSize windowSize = kDefaultWindowSize;

bool isAcceptedSide(int side) { return side >= 1 && side <= kLargestWindowSide; }

}  // namespace

void getWindowSize(int& width, int& height) {
  width = windowSize.width;
  height = windowSize.height;
}

void setWindowSize(int width, int height) { windowSize = {width, height}; }

void getScreenFlags(int& sizeClass, bool& isWidescreen) {
  sizeClass = 0;
  isWidescreen = false;
  for (const ScreenMode& mode : kScreenModes) {
    if (mode.size == windowSize) {
      sizeClass = mode.sizeClass;
      isWidescreen = mode.isWidescreen;
    }
  }
}

WindowSize screenModeSize(int sizeClass, bool isWidescreen) {
  for (const ScreenMode& mode : kScreenModes) {
    if (mode.sizeClass == sizeClass && mode.isWidescreen == isWidescreen) return mode.size;
  }
  // Ends after one step because class 1 has a row of either shape: class 3 in widescreen gives 960
  // x 600. Without those rows it would recurse forever.
  return screenModeSize(1, isWidescreen);
}

void applyScreenMode(int sizeClass) {
  const WindowSize size = screenModeSize(sizeClass);
  if (size != windowSize) glutReshapeWindow(size.width, size.height);
}

// One bad side discards both: 0 x 768 gives 800 x 600.
WindowSize acceptedWindowSize(int width, int height) {
  if (isAcceptedSide(width) && isAcceptedSide(height)) return {width, height};
  return kDefaultWindowSize;
}

}  // namespace windowsize
