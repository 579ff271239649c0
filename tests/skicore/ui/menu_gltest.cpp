/*
 * Draws menus into a real GL window and reads the pixels back to check where the lines stand,
 * which colours they have and what GL state drawing leaves behind. The MenuPicture fixture sets
 * projection, black background and plain state before each test; its drawn() clears, draws one
 * menu and returns the frame. Expected columns and rows come from projecting eye-space points at z
 * -3 through that same projection.
 */
#include "skicore/ui/menu.h"
#include "tests/support/gl_window.h"
#include "tests/skicore/ui/menu_picture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace skicoretest;

// The order matters: moves reach only an open menu, and a move clears the status line, so the
// message is set last. Entry 1, "Downhill", ends up selected.
void buildSmallMenu(Menu& menu) {
  menu.setTitle("Snowvale");
  menu.addEntry("Freestyle");
  menu.addEntry("Downhill");
  menu.addEntry("Abbrechen");
  menu.setColors(kEntryColour, kSelectedColour, kTitleColour);
  menu.open();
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
  EXPECT_EQ(title.inColour, title.litPixels) << "the title is drawn in the title colour only";
  // Centred on eight times the width of an "n", in float arithmetic.
  const float start = -8.0f * static_cast<float>(glutStrokeWidth(GLUT_STROKE_ROMAN, 'n')) / 2000.0f;
  // Half of eight "n" widths at a scale of 1/1000 is width * 8 / 2000, so a width of 100 would
  // start the title at -0.4.
  EXPECT_NEAR(title.leftmost, project(start, 0.9f, -3).x, 6);
  // For a centred line the left and right ends add up to the window width. Real letters differ in
  // width from "n", hence the wide tolerance.
  EXPECT_NEAR(title.leftmost + title.rightmost, kGlWindowWidth, 60) << "roughly centred";

  struct Line {
    float baseline;
    Color colour;
    float left;
  };
  // Entries stand 0.17 apart: 0.56, 0.39, 0.22. The status line comes half a step further down
  // than a fourth entry would, at -0.035, and is indented by 0.17.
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
  // The status line's band ends at -0.035 - 0.035 = -0.07, so this one starts just beneath it.
  // litPixels counts any pixel that is not black, whatever the colour passed.
  EXPECT_EQ(bandBetween(rgb, -1.2f, -0.08f, kTitleColour).litPixels, 0) << "nothing below the status line";
}

TEST_F(MenuPicture, CallerCameraDoesNotMoveTheMenu) {
  Menu menu;
  buildSmallMenu(menu);
  const std::vector<uint8_t> straight = drawn(menu);

  glLoadIdentity();
  glTranslatef(0.0f, -30.0f, 140.0f);
  glRotatef(75.0f, 0.0f, 1.0f, 0.0f);
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  const std::vector<uint8_t> turned = drawn(menu);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_TRUE(straight == turned);
  // Exact comparison, because a saved and restored matrix has the same bits, while undoing the
  // transforms by calculation would leave rounding errors.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "matrix element " << i;
}

TEST_F(MenuPicture, RootDrawsOnlyTheShownSubmenu) {
  Menu root;
  root.setTitle("Hauptmenue");
  root.addEntry("Neues Spiel");
  auto* options = new Menu(&root);
  // The submenu has no title of its own and takes this label, which is the title looked for below.
  root.addSubmenu("Optionen", options);
  options->addEntry("Video");
  options->addEntry("Fertig");
  root.setColors(kEntryColour, kSelectedColour, kTitleColour);
  options->open();
  const std::vector<uint8_t> throughRoot = drawn(root);
  EXPECT_TRUE(throughRoot == drawn(*options));
  // Two black frames would be equal as well, so this makes sure that something was drawn.
  EXPECT_GT(lineAt(throughRoot, 0.9f, kTitleColour).inColour, 100);

  // The root itself was never opened, so closing the submenu leaves no menu shown in the tree.
  options->close();
  const std::vector<uint8_t> nothingShown = drawn(root);
  EXPECT_EQ(bandBetween(nothingShown, -1.2f, 1.2f, kTitleColour).litPixels, 0);
}

TEST_F(MenuPicture, DrawRestoresTexturingAndLeavesNormalizeOff) {
  Menu menu;
  buildSmallMenu(menu);
  for (bool textured : {false, true})
    for (bool normalized : {false, true}) {
      textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
      normalized ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
      menu.draw();
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, textured);
      // Off is expected even when it was on before: a caller that needs GL_NORMALIZE has to enable
      // it again after drawing a menu.
      EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
    }
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
