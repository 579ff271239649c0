#pragma once

// The shell's window size and screen modes. They live in the game library
// because the game object sets them while it is built and from its
// configuration, before the shell resizes the window.
namespace windowsize {

struct WindowSize {
  int width;
  int height;
  bool operator==(WindowSize other) const { return width == other.width && height == other.height; }
  bool operator!=(WindowSize other) const { return !(*this == other); }
};

// The window opens with this size and title; the title also heads the main menu.
constexpr WindowSize kDefaultWindowSize{800, 600};
constexpr char kWindowTitle[] = "OpenGL Snowvale 2005";

// The stored window size. setWindowSize never resizes the window itself.
void getWindowSize(int& width, int& height);
void setWindowSize(int width, int height);

// Size class (1, 2 or 4; 0 for a size the options menu does not offer) and
// widescreen flag of the stored size.
void getScreenFlags(int& sizeClass, bool& isWidescreen);

// The size of a size class, 4:3 unless widescreen: 2 is 1024 x 768 (wide
// 1280 x 800), 4 is 1280 x 1024 (wide 1680 x 1050), any other 800 x 600
// (wide 960 x 600).
WindowSize screenModeSize(int sizeClass, bool isWidescreen = false);
// Resizes the window to screenModeSize, only when that differs from the
// stored size.
void applyScreenMode(int sizeClass);

// A size from the configuration file, or the default when a side lies outside
// 1..16384: a bad size would end every start in an X error.
WindowSize acceptedWindowSize(int width, int height);

}  // namespace windowsize
