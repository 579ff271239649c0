/*
 * These tests pin down how the window size maps to a size class and a widescreen flag, how the
 * class maps back to a size, and which sizes are accepted. The stored size outlives a test, so the
 * first test sets it before each read.
 */
#include "skicore/game/windowsize.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowSize, ScreenFlagsOfTheStoredSize) {
  struct Case {
    int width, height;
    int sizeClass;
    bool isWidescreen;
  };
  // A size outside the known pairs gets class 0 and no widescreen flag, however wide it is: 1024 x
  // 600 is wider than 960 x 600, yet not flagged.
  const Case cases[] = {
      {800, 600, 1, false},   {960, 600, 1, true},    {1024, 768, 2, false}, {1280, 800, 2, true},
      {1280, 1024, 4, false}, {1680, 1050, 4, true},  {1024, 600, 0, false}, {600, 800, 0, false},
  };
  for (const Case& c : cases) {
    windowsize::setWindowSize(c.width, c.height);
    // No row expects -1, so a getScreenFlags that writes nothing fails here.
    int sizeClass = -1;
    bool isWidescreen = true;
    windowsize::getScreenFlags(sizeClass, isWidescreen);
    EXPECT_EQ(sizeClass, c.sizeClass) << c.width << " x " << c.height;
    EXPECT_EQ(isWidescreen, c.isWidescreen) << c.width << " x " << c.height;
    int width = 0;
    int height = 0;
    windowsize::getWindowSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(WindowSize, ScreenModeSizes) {
  const std::pair<int, windowsize::WindowSize> cases[] = {
      {0, {800, 600}}, {1, {800, 600}}, {2, {1024, 768}}, {3, {800, 600}}, {4, {1280, 1024}}, {-7, {800, 600}},
  };
  for (const auto& [sizeClass, size] : cases) EXPECT_TRUE(windowsize::screenModeSize(sizeClass) == size) << sizeClass;
  const std::pair<int, windowsize::WindowSize> wideCases[] = {
      {0, {960, 600}}, {1, {960, 600}}, {2, {1280, 800}}, {4, {1680, 1050}}, {5, {960, 600}},
  };
  for (const auto& [sizeClass, size] : wideCases)
    EXPECT_TRUE(windowsize::screenModeSize(sizeClass, true) == size) << "wide " << sizeClass;
}

TEST(WindowSize, OnlySidesFrom1To16384AreAccepted) {
  struct Case {
    int width, height;
    windowsize::WindowSize accepted;
  };
  // One bad side rejects the pair as a whole: 1024 x -5 gives 800 x 600, not 1024 x 600.
  const Case cases[] = {
      {1024, 768, {1024, 768}}, {1, 1, {1, 1}},        {16384, 16384, {16384, 16384}},
      {0, 600, {800, 600}},     {1024, -5, {800, 600}}, {16385, 768, {800, 600}},
      {1024, 100000, {800, 600}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(windowsize::acceptedWindowSize(c.width, c.height) == c.accepted) << c.width << " x " << c.height;
}

}  // namespace
