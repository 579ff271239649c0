#pragma once
// Reading menu texts back from the screen, for the menu GL tests: where an
// eye-space point lands and which pixels of a text line are lit, in which colour.
#include "math/color.h"
#include "skicore/ui/menu.h"
#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skicoretest {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

// The game's day colours.
const Color kEntryColour(0.0f, 0.7f, 0.2f);
const Color kSelectedColour(1.0f, 0.0f, 0.0f);
const Color kTitleColour(0.0f, 0.0f, 1.0f);

struct Pixel {
  int x;
  int y;  // row 0 at the top
};

// Where an eye-space point lands on the screen.
inline Pixel project(float x, float y, float z) {
  GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, identity, projection, viewport, &wx, &wy, &wz);
  return {static_cast<int>(std::lround(wx)), kGlWindowHeight - 1 - static_cast<int>(std::lround(wy))};
}

inline const uint8_t* pixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
  return &rgb[(static_cast<size_t>(y) * kGlWindowWidth + x) * 3];
}

inline bool hasColour(const std::vector<uint8_t>& rgb, int x, int y, Color c) {
  const uint8_t* p = pixelAt(rgb, x, y);
  auto near = [](uint8_t value, float wanted) { return std::abs(value - wanted * 255.0f) <= 2.0f; };
  return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

inline bool isBlack(const std::vector<uint8_t>& rgb, int x, int y) {
  const uint8_t* p = pixelAt(rgb, x, y);
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// What one line of text looks like on the screen: its lit pixels and their colours.
struct Band {
  int litPixels = 0;
  int inColour = 0;
  int leftmost = kGlWindowWidth;
  int rightmost = -1;
};

// Pixels between eye-space heights bottom and top (at z -3), from left to
// right (eye space at z -3 too; the whole width unless given).
inline Band bandBetween(const std::vector<uint8_t>& rgb, float bottom, float top, Color colour, float left = -1e6f,
                        float right = 1e6f) {
  const int firstRow = std::max(0, project(0, top, -3).y);
  const int lastRow = std::min(kGlWindowHeight - 1, project(0, bottom, -3).y);
  const int firstColumn = std::max(0, project(left, 0, -3).x);
  const int lastColumn = std::min(kGlWindowWidth - 1, project(right, 0, -3).x);
  Band band;
  for (int y = firstRow; y <= lastRow; ++y)
    for (int x = firstColumn; x <= lastColumn; ++x) {
      if (isBlack(rgb, x, y)) continue;
      ++band.litPixels;
      if (hasColour(rgb, x, y, colour)) ++band.inColour;
      band.leftmost = std::min(band.leftmost, x);
      band.rightmost = std::max(band.rightmost, x);
    }
  return band;
}

// The stroke font reaches about 0.12 above and 0.035 below the baseline at menu scale.
inline Band lineAt(const std::vector<uint8_t>& rgb, float baseline, Color colour, float left = -1e6f,
                   float right = 1e6f) {
  return bandBetween(rgb, baseline - 0.035f, baseline + 0.125f, colour, left, right);
}

// The game's projection (45 degrees, near 1, far 200) over a black screen.
class MenuPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kGlWindowWidth) / kGlWindowHeight, 1.0, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear();
  }

  static void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

  static std::vector<uint8_t> drawn(Menu& menu) {
    clear();
    menu.draw();
    return testsupport::readFramebuffer();
  }
};

}  // namespace skicoretest
