/*
 * Draws the credits menu into an OpenGL window, reads the frame back and judges the text and the
 * logo board by their pixels. The fixture sets the GL state, opens a menu with a good, missing or
 * one-channel logo and draws it under a chosen background turn. BoardView repeats the board's
 * placement to map between pixels and board points, and Texture works out the filtered colour
 * expected at a point. The projection and viewport must be those of the drawing when a BoardView
 * is built.
 */
#include "imgkit/files/bmpimage.h"
#include "skicore/ui/creditsmenu.h"
#include "tests/support/captured_streams.h"
#include "tests/support/game_folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/picture_reference.h"
#include "tests/skicore/world/gl_probe.h"
#include "tests/skicore/ui/menu_picture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace skicoretest;

const std::string kBuiltLogo = std::string(SNOWVALE_RUN_DIR) + "/textures/credits.bmp";

// The screen as the game draws it: depth test, back-face culling and the
// game's texture parameters.
class CreditsScreen : public MenuPicture {
 protected:
  void SetUp() override {
    MenuPicture::SetUp();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    skicoretest::useGameTextureState();
  }
  // The tests switch texturing themselves, so it is put back here with the rest; GL state would
  // otherwise last into the next test drawn in the same context.
  void TearDown() override {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
  }

  // The shown credits screen with the game's lines, its logo read from the
  // game's layout, which placeLogo fills.
  static std::unique_ptr<CreditsMenu> openCredits(const std::function<void(const std::string& path)>& placeLogo) {
    // The folder object ends with this function while the menu lives on in the caller. The logo
    // therefore has to be in place before the menu is opened, and drawing comes after the folder
    // object is gone.
    testsupport::GameFolder folder;
    placeLogo(folder.texture("credits.bmp"));
    auto credits = std::make_unique<CreditsMenu>();
    credits->setTitle("Credits");
    for (const char* line : kCreditsLines) credits->addEntry(line);
    credits->setColors(kEntryColour, kSelectedColour, kTitleColour);
    credits->open();
    return credits;
  }
  static void copyBuiltLogo(const std::string& path) { std::filesystem::copy_file(kBuiltLogo, path); }
  static void noLogo(const std::string&) {}
  // A picture of 8 by 4 pixels with one channel instead of three, which the board must treat like
  // a missing logo.
  static void eightBitLogo(const std::string& path) {
    BmpImage palettePicture;
    palettePicture.setFromRaw(8, 4, 1, nullptr);
    ASSERT_EQ(palettePicture.writeBmp(path.c_str()), 1);
  }

  // What the frame tick leaves on the model-view: the background's turn.
  static std::vector<uint8_t> drawnAtTurn(CreditsMenu& credits, float turn) {
    clear();
    glLoadIdentity();
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    credits.draw();
    return testsupport::readFramebuffer();
  }
};

// Where the board stands for a background turn: its own square of side 2 in
// its plane z = 0, seen through the game's projection.
class BoardView {
 public:
  // OpenGL applies the last call to a point first: the board is tilted by 10 degrees in its own
  // plane, then turned, then moved, so its centre stands at (1, 0, -4) for any turn. The push and
  // pop leave the caller's matrix as it was.
  explicit BoardView(float turn) {
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(1.0f, 0.0f, -4.0f);
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    glRotatef(10.0f, 0.0f, 0.0f, 1.0f);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }

  // gluProject counts rows from the bottom and the pictures here count from the top, hence the
  // flip: with a height of 600, wy = 0.5 gives row 599.
  Pixel pixelOf(double u, double v) const {
    GLdouble wx, wy, wz;
    gluProject(u, v, 0.0, modelView, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(std::floor(wx)), kGlWindowHeight - 1 - static_cast<int>(std::floor(wy))};
  }

  // The board point under a pixel's centre.
  void boardPointOf(Pixel pixel, double& u, double& v) const {
    const double wx = pixel.x + 0.5;
    const double wy = kGlWindowHeight - 1 - pixel.y + 0.5;
    double nx, ny, nz, fx, fy, fz;
    // Depths 0 and 1 give the points where the pixel's line of sight meets the near and the far
    // plane, in board coordinates.
    gluUnProject(wx, wy, 0.0, modelView, projection, viewport, &nx, &ny, &nz);
    gluUnProject(wx, wy, 1.0, modelView, projection, viewport, &fx, &fy, &fz);
    // Fraction of the way at which the line crosses the board's plane z = 0: with nz = 3 and fz =
    // -1 it is 3 / 4, and 3 - 4 * 0.75 = 0. A line parallel to the board would divide by zero; the
    // turns used, 0 and 180 degrees, keep the board facing the viewer.
    const double along = nz / (nz - fz);
    u = nx + (fx - nx) * along;
    v = ny + (fy - ny) * along;
  }

 private:
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint viewport[4];
};

struct Texture {
  std::vector<unsigned char> rgb;
  int width;
  int height;

  // GL_LINEAR with GL_REPEAT at (s, t), one channel.
  float sample(double s, double t, int channel) const {
    // Texel centres lie at half steps, so 0.5 is taken off: with width 256, s = 0.5 gives x =
    // 127.5 and thus an equal mix of texels 127 and 128.
    const double x = s * width - 0.5;
    const double y = t * height - 0.5;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    auto texel = [&](int tx, int ty) {
      // The remainder of a negative number is negative in C++, so the width is added before the
      // second remainder: -1 in a width of 256 becomes 255, the texel at the opposite edge.
      tx = (tx % width + width) % width;
      ty = (ty % height + height) % height;
      return static_cast<double>(rgb[(static_cast<size_t>(ty) * width + tx) * 3 + channel]);
    };
    const double top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
    const double bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
    return static_cast<float>(top * (1 - fy) + bottom * fy);
  }
};

struct BoardMatch {
  int compared = 0;
  int matching = 0;
};

// Compares the board's pixels, away from its edges, with the texture half
// that its visible face shows: front s 0 to 0.5, back 0.5 to 1, upside up.
BoardMatch compareBoardWithTexture(const std::vector<uint8_t>& rgb, float turn, bool isFrontShown,
                                   const Texture& texture) {
  const BoardView board(turn);
  BoardMatch match;
  for (int y = 0; y < kGlWindowHeight; y += 5)
    for (int x = 0; x < kGlWindowWidth; x += 5) {
      double u, v;
      board.boardPointOf({x, y}, u, v);
      // A pixel off the board is dropped here too, as its line of sight meets the plane outside
      // the square.
      if (std::abs(u) > 0.9 || std::abs(v) > 0.9) continue;
      // Seen from behind, u runs from right to left, so the back counts s from u = 1 downwards.
      // For u = 0.5 the front gives 1.5 / 4 = 0.375 and the back 0.5 + 0.5 / 4 = 0.625.
      const double s = isFrontShown ? (u + 1.0) / 4.0 : 0.5 + (1.0 - u) / 4.0;
      // v points up while t grows with the picture's rows: v = 1 is t = 0, the first row.
      const double t = (1.0 - v) / 2.0;
      const uint8_t* shown = pixelAt(rgb, x, y);
      bool isMatch = true;
      for (int c = 0; c < 3; ++c) isMatch = isMatch && std::abs(shown[c] - texture.sample(s, t, c)) <= 8.0f;
      ++match.compared;
      match.matching += isMatch ? 1 : 0;
    }
  return match;
}

TEST_F(CreditsScreen, PictureShowsTitleLinesAndBothFacesOfTheLogo) {
  auto credits = openCredits(copyBuiltLogo);
  BmpImage logo;
  ASSERT_EQ(logo.readBmp(kBuiltLogo.c_str()), 1);
  ASSERT_EQ(logo.getChannels(), 3);
  const Texture expected{std::vector<unsigned char>(logo.getData(),
                                                    logo.getData() + logo.getDimX() * logo.getDimY() * 3),
                         logo.getDimX(), logo.getDimY()};

  glEnable(GL_TEXTURE_2D);
  const std::vector<uint8_t> front = drawnAtTurn(*credits, 0.0f);
  testsupport::saveArtefactPng("credits_screen_front", kGlWindowWidth, kGlWindowHeight, front);
  EXPECT_TRUE(testsupport::matchesReferencePicture("credits_screen_front", kGlWindowWidth, kGlWindowHeight, front));
  // The file's bytes (blue first) go to OpenGL as they are.
  EXPECT_EQ(texturePixels(), expected.rgb);
  const std::vector<uint8_t> back = drawnAtTurn(*credits, 180.0f);
  testsupport::saveArtefactPng("credits_screen_back", kGlWindowWidth, kGlWindowHeight, back);
  EXPECT_TRUE(testsupport::matchesReferencePicture("credits_screen_back", kGlWindowWidth, kGlWindowHeight, back));

  // The board's upper corner comes close to the title's baseline at 180 degrees.
  const Band frontTitle = bandBetween(front, 0.885f, 1.03f, kTitleColour);
  const Band backTitle = bandBetween(back, 0.885f, 1.03f, kTitleColour);
  EXPECT_GT(frontTitle.litPixels, 100);
  EXPECT_EQ(frontTitle.inColour, frontTitle.litPixels) << "the title is drawn in the title colour only";
  EXPECT_EQ(backTitle.inColour, frontTitle.inColour) << "the title stays still while the board turns";
  EXPECT_EQ(backTitle.leftmost, frontTitle.leftmost);

  for (const auto& [picture, turn, isFrontShown] :
       {std::tuple(&front, 0.0f, true), std::tuple(&back, 180.0f, false)}) {
    SCOPED_TRACE(isFrontShown ? "front" : "back");
    const BoardMatch match = compareBoardWithTexture(*picture, turn, isFrontShown, expected);
    EXPECT_GT(match.compared, 2000);
    // A few of the compared pixels lie under the lines of text.
    EXPECT_GT(match.matching, match.compared * 9 / 10) << match.matching << " of " << match.compared;
    // Holding the same pixels against the wrong half shows that the match above tells the halves
    // apart, which needs a logo whose halves differ.
    const BoardMatch otherHalf = compareBoardWithTexture(*picture, turn, !isFrontShown, expected);
    EXPECT_LT(otherHalf.matching, otherHalf.compared / 2) << "the face shows its own half of the logo";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CreditsScreen, NameLinesInEntryColourHeadingsInSelectedColourWhicheverIsSelected) {
  auto credits = openCredits(noLogo);
  // A message is set so that its absence from the picture proves that this menu shows no status
  // line.
  credits->setMessage("Verbindung verloren!");
  // Starts with the selection as open() leaves it and moves on one step a round, so the colours
  // are checked with the selection in different places.
  for (int selected = 0; selected < static_cast<int>(kCreditsLines.size()); ++selected) {
    const std::vector<uint8_t> rgb = drawn(*credits);
    for (size_t i = 0; i < kCreditsLines.size(); ++i) {
      SCOPED_TRACE("selected " + std::to_string(selected) + ", line " + kCreditsLines[i]);
      const Color wanted = kCreditsLines[i][0] == ' ' ? kEntryColour : kSelectedColour;
      // Left of the board, which may stand behind the longer lines.
      const Band band = lineAt(rgb, 0.56f - 0.17f * static_cast<float>(i), wanted, -1.45f, -0.5f);
      EXPECT_GT(band.litPixels, 30);
      EXPECT_EQ(band.inColour, band.litPixels);
    }
    EXPECT_EQ(bandBetween(rgb, -1.2f, 0.56f - 6 * 0.17f - 0.05f, kTitleColour, -1.45f, -0.5f).litPixels, 0)
        << "no status line";
    credits->moveSelection(1);
  }
}

// The colour test tells names from headings by the first character alone, so the texts have to
// keep to this pattern. An empty line would fail as a heading, since its first character reads as
// the terminating zero.
TEST(CreditsLines, NameLinesBeginWithTwoSpacesAndHeadingsWithALetter) {
  int names = 0;
  for (const char* line : kCreditsLines) {
    const std::string text = line;
    if (text[0] == ' ') {
      EXPECT_EQ(text.compare(0, 2, "  "), 0) << text;
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text.at(2)))) << text;
      ++names;
    } else {
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[0]))) << text;
    }
  }
  EXPECT_EQ(names, 5);
  EXPECT_STREQ(kCreditsLines[0], "Programmierung:");
  EXPECT_STREQ(kCreditsLines[3], "besonderer Dank an:");
}

TEST_F(CreditsScreen, DrawRestoresTexturingLeavesNormalizeOffAndKeepsTheCallersMatrix) {
  auto credits = openCredits(copyBuiltLogo);
  for (bool textured : {false, true})
    for (bool normalized : {false, true}) {
      textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
      normalized ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
      glLoadIdentity();
      // A turn other than zero makes a matrix replaced by the identity show up. The elements are
      // compared for exact equality, which a saved and restored matrix meets but one undone by
      // opposite turns might not.
      glRotatef(37.0f, 0.0f, 1.0f, 0.0f);
      GLfloat before[16], after[16];
      glGetFloatv(GL_MODELVIEW_MATRIX, before);
      credits->draw();
      glGetFloatv(GL_MODELVIEW_MATRIX, after);
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, textured);
      EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "matrix element " << i;
    }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CreditsScreen, BoardIsPlainWhiteWithoutTexturingOrWithoutAUsableLogo) {
  struct Case {
    const char* artefact;
    void (*placeLogo)(const std::string&);
    bool textured;
  };
  const Case cases[] = {
      {"credits_untextured", copyBuiltLogo, false},
      {"credits_without_logo", noLogo, true},
      {"credits_with_8bit_logo", eightBitLogo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.artefact);
    auto credits = openCredits(c.placeLogo);
    c.textured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
    testsupport::CapturedStreams streams;
    const std::vector<uint8_t> rgb = drawnAtTurn(*credits, 0.0f);
    testsupport::saveArtefactPng(c.artefact, kGlWindowWidth, kGlWindowHeight, rgb);
    const BoardView board(0.0f);
    for (const auto& [u, v] : {std::pair(0.5, 0.5), std::pair(0.6, -0.5), std::pair(0.3, 0.0)}) {
      const Pixel p = board.pixelOf(u, v);
      const uint8_t* shown = pixelAt(rgb, p.x, p.y);
      // Three bytes add up to 765 only when each is 255, so one sum checks for pure white.
      EXPECT_EQ(shown[0] + shown[1] + shown[2], 3 * 255) << "board point " << u << ", " << v;
    }
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, c.textured);
    EXPECT_EQ(streams.out(), "");
    if (c.placeLogo == noLogo) {
      EXPECT_EQ(streams.err(), "") << "a missing logo is not reported";
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
