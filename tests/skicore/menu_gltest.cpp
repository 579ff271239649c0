/*
 * Draws menus into a real GL window and judges them by the pixels read back. A test builds a Menu,
 * drawn() clears the screen and draws it, and lineAt() cuts out the band of rows around one
 * baseline and measures it. Expected places come from project(), which uses the projection set by
 * the fixture, so the numbers are eye-space positions at z -3 and not pixels. Other tests compare
 * two whole pictures or the GL state before and after a draw.
 */
#include "skicore/menu.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/gl_window.h"

namespace {

using testsupport::kGlWindowHeight;
using testsupport::kGlWindowWidth;

const Color kEntryColour(0.0f, 0.7f, 0.2f);
const Color kSelectedColour(1.0f, 0.0f, 0.0f);
const Color kTitleColour(0.0f, 0.0f, 1.0f);

struct Pixel {
  int x;
  int y;  // row 0 at the top
};

// Where an eye-space point lands on the screen.
Pixel project(float x, float y, float z) {
  // The points are already in eye space, so the model matrix is the identity and the caller's
  // camera plays no part.
  GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, identity, projection, viewport, &wx, &wy, &wz);
  // GL counts window rows from the bottom, the pictures here from the top, hence the flip.
  return {static_cast<int>(std::lround(wx)), kGlWindowHeight - 1 - static_cast<int>(std::lround(wy))};
}

// The game's projection (45 degrees, near 1, far 200) over a black screen.
class MenuPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    glViewport(0, 0, kGlWindowWidth, kGlWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kGlWindowWidth) / kGlWindowHeight, 1.0, 200.0);
    // The modelview matrix stays the current one after SetUp; CallerCameraDoesNotMoveTheMenu
    // relies on that when it loads its camera.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting and texturing off, text keeps the plain colour it was given, which the colour
    // counts need.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear();
  }

  static void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

  // Clearing first keeps an earlier picture out of the result, so two pictures can be compared
  // byte for byte.
  static std::vector<uint8_t> drawn(Menu& menu) {
    clear();
    menu.draw();
    return testsupport::readFramebuffer();
  }
};

bool hasColour(const std::vector<uint8_t>& rgb, int x, int y, Color c) {
  // Three bytes per pixel, rows from the top; x and y are not checked against the picture's size.
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * kGlWindowWidth + x) * 3];
  // A channel may be off by 2 steps of 255, which absorbs rounding: 0.7 is 178.5, so 177 to 180
  // pass.
  auto near = [](uint8_t value, float wanted) { return std::abs(value - wanted * 255.0f) <= 2.0f; };
  return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

bool isBlack(const std::vector<uint8_t>& rgb, int x, int y) {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * kGlWindowWidth + x) * 3];
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// What one line of text looks like on the screen: its lit pixels and their colours.
struct Band {
  int litPixels = 0;
  int inColour = 0;
  // The edges start crossed over, so the first lit pixel sets both; a band without lit pixels
  // keeps the full width and -1.
  int leftmost = kGlWindowWidth;
  int rightmost = -1;
};

// Pixels between eye-space heights bottom and top (at z -3), across the screen.
Band bandBetween(const std::vector<uint8_t>& rgb, float bottom, float top, Color colour) {
  // The greater height has the smaller row, so top gives the first row. Rows are not clamped: at z
  // -3 the view reaches about 1.24 up and down (3 * tan 22.5 degrees), and the heights passed in
  // must stay inside that.
  const int firstRow = project(0, top, -3).y;
  const int lastRow = project(0, bottom, -3).y;
  Band band;
  for (int y = firstRow; y <= lastRow; ++y)
    for (int x = 0; x < kGlWindowWidth; ++x) {
      if (isBlack(rgb, x, y)) continue;
      ++band.litPixels;
      if (hasColour(rgb, x, y, colour)) ++band.inColour;
      band.leftmost = std::min(band.leftmost, x);
      band.rightmost = std::max(band.rightmost, x);
    }
  return band;
}

// The stroke font reaches about 0.12 above and 0.035 below the baseline at menu scale.
Band lineAt(const std::vector<uint8_t>& rgb, float baseline, Color colour) {
  return bandBetween(rgb, baseline - 0.035f, baseline + 0.125f, colour);
}

void buildSmallMenu(Menu& menu) {
  menu.setTitle("Snowvale");
  menu.addEntry("Freestyle");
  menu.addEntry("Downhill");
  menu.addEntry("Abbrechen");
  menu.setColors(kEntryColour, kSelectedColour, kTitleColour);
  menu.open();
  // Moves the selection from the first entry to the second, which is why the line at 0.39 is
  // expected in the selected colour.
  menu.moveSelection(1);
  menu.setMessage("Verbindung verloren!");
}

TEST_F(MenuPicture, SmallMenuStandsWhereItsLinesBelong) {
  Menu menu;
  buildSmallMenu(menu);
  const std::vector<uint8_t> rgb = drawn(menu);
  testsupport::saveArtefactPng("menu_small", kGlWindowWidth, kGlWindowHeight, rgb);

  const Band title = lineAt(rgb, 0.9f, kTitleColour);
  EXPECT_GT(title.litPixels, 100);
  // Equal counts mean that no lit pixel in the band has another colour.
  EXPECT_EQ(title.inColour, title.litPixels) << "the title is drawn in the title colour only";
  // Centred on eight times the width of an "n", in float arithmetic.
  const float start = -8.0f * static_cast<float>(glutStrokeWidth(GLUT_STROKE_ROMAN, 'n')) / 2000.0f;
  EXPECT_NEAR(title.leftmost, project(start, 0.9f, -3).x, 6);
  // For a centred line the two edges add up to the window's width; 60 allows the middle to be off
  // by 30 pixels.
  EXPECT_NEAR(title.leftmost + title.rightmost, kGlWindowWidth, 60) << "roughly centred";

  struct Line {
    float baseline;
    Color colour;
    float left;
  };
  // Entries are 0.17 apart, and the status line follows half a step further down than a fourth
  // entry would: 0.56 - 0.51 - 0.085 = -0.035.
  const Line lines[] = {
      {0.56f, kEntryColour, -1.4f},
      {0.39f, kSelectedColour, -1.4f},
      {0.22f, kEntryColour, -1.4f},
      {0.56f - 3 * 0.17f - 0.085f, kTitleColour, -1.23f},  // status line
  };
  for (const Line& line : lines) {
    const Band band = lineAt(rgb, line.baseline, line.colour);
    SCOPED_TRACE("line at " + std::to_string(line.baseline));
    EXPECT_GT(band.litPixels, 50);
    EXPECT_EQ(band.inColour, band.litPixels);
    EXPECT_NEAR(band.leftmost, project(line.left, 0, -3).x, 6);
  }
  // The status line's band ends at -0.035 - 0.035 = -0.07, so the search starts just under it.
  EXPECT_EQ(bandBetween(rgb, -1.2f, -0.08f, kTitleColour).litPixels, 0) << "nothing below the status line";
}

TEST_F(MenuPicture, CallerCameraDoesNotMoveTheMenu) {
  Menu menu;
  buildSmallMenu(menu);
  const std::vector<uint8_t> straight = drawn(menu);

  // A camera that would push the menu far out of place if draw() used it. The same matrix must
  // still be there after the draw, to the last bit.
  glLoadIdentity();
  glTranslatef(0.0f, -30.0f, 140.0f);
  glRotatef(75.0f, 0.0f, 1.0f, 0.0f);
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  const std::vector<uint8_t> turned = drawn(menu);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_TRUE(straight == turned);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "matrix element " << i;
}

TEST_F(MenuPicture, RootDrawsOnlyTheShownSubmenu) {
  Menu root;
  root.setTitle("Hauptmenue");
  root.addEntry("Neues Spiel");
  auto* options = new Menu(&root);
  root.addSubmenu("Optionen", options);
  options->addEntry("Video");
  options->addEntry("Fertig");
  root.setColors(kEntryColour, kSelectedColour, kTitleColour);
  // The root itself is never opened; drawing it must give the same picture as drawing the open
  // submenu directly.
  options->open();
  const std::vector<uint8_t> throughRoot = drawn(root);
  EXPECT_TRUE(throughRoot == drawn(*options));
  // Title and colours were never set on the submenu itself, so both have to reach it through the
  // root.
  EXPECT_GT(lineAt(throughRoot, 0.9f, kTitleColour).inColour, 100);

  options->close();
  const std::vector<uint8_t> nothingShown = drawn(root);
  // litPixels counts pixels of any colour, so this asks for a black screen over nearly the full
  // height, whatever colour is passed.
  EXPECT_EQ(bandBetween(nothingShown, -1.2f, 1.2f, kTitleColour).litPixels, 0);
}

TEST_F(MenuPicture, DrawRestoresTexturingAndLeavesNormalizeOff) {
  Menu menu;
  buildSmallMenu(menu);
  // All four starting states are tried, as the two switches are treated differently: texturing
  // comes back as it was, normalizing ends up off even when it was on.
  for (bool textured : {false, true})
    for (bool normalized : {false, true}) {
      textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
      normalized ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
      menu.draw();
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, textured);
      EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
    }
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
